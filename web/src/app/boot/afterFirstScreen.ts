import { whenIdle } from '@/lib/whenIdle';
import { earlyRosterSettled } from '@/session/rosterRequest';

/** How long work kept off the PIN screen's first screen waits for the roster reply at most. */
export const FIRST_SCREEN_WAIT_MS = 1000;

/**
 * Runs `run` after the first screen: once the roster asked for at start-up has come (or failed),
 * then when the page is next idle; each wait is bounded. Work run sooner would come between the
 * roster's reply and the frame that shows the names. Returns the way to cancel it.
 */
export function afterFirstScreen(run: () => void): () => void {
  let timer: ReturnType<typeof setTimeout> | undefined;
  let cancelIdle: (() => void) | undefined;
  let cancelled = false;
  const bound = new Promise<void>((done) => {
    timer = setTimeout(done, FIRST_SCREEN_WAIT_MS);
  });
  void Promise.race([earlyRosterSettled(), bound]).then(() => {
    clearTimeout(timer);
    if (!cancelled) cancelIdle = whenIdle(run);
  });
  return () => {
    cancelled = true;
    clearTimeout(timer);
    cancelIdle?.();
  };
}
