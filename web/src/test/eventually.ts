import { vi } from 'vitest';

// How long a test waits for a condition: a loaded machine takes seconds for what a quiet one
// does at once. A condition that does not hold fails the test after this, with its last error.
export const WAIT_MS = 20_000;

/** Retries the assertion until it passes, as vi.waitFor does (moving faked clocks along), for up to WAIT_MS. */
export function eventually<T>(assertion: () => T | Promise<T>): Promise<T> {
  return vi.waitFor(assertion, { timeout: WAIT_MS });
}
