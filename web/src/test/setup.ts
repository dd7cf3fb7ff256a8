import 'fake-indexeddb/auto';
import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach, vi } from 'vitest';
import { WAIT_MS } from './eventually';

// Lazy screens and stores settle slower on a loaded CI machine: findBy and waitFor wait as long as eventually.
configure({ asyncUtilTimeout: WAIT_MS });

// Testing Library only unmounts on its own when vitest globals are on; they are off here.
afterEach(() => {
  cleanup();
});

// Screens are drawn inside a light frame: the real one mounts the assistant panel, whose imports
// alone take seconds per file. A test of the frame itself takes it back with
// vi.unmock('@/components/frame/POSLayout').
vi.mock('@/components/frame/POSLayout', () => import('./lightFrame'));

// No back office answers the header probe here: writes carry the idempotency key, as to a back
// office that allows it. Its own test takes the module back with vi.unmock.
vi.mock('@/api/localFirst/idempotencySupport', async (importOriginal) => {
  const real = await importOriginal<typeof import('@/api/localFirst/idempotencySupport')>();
  return {
    ...real,
    idempotencyHeaderAllowed: () => Promise.resolve(true),
    idempotencyHeaders: (key: string) => Promise.resolve({ [real.IDEMPOTENCY_HEADER]: key }),
  };
});
