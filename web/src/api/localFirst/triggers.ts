import { SYNC_EVENT } from './mutationQueue';
import { replayMutations } from './replay';
import { isOnline } from './rules';
import type { ResultClient } from './types';

export const STARTUP_REPLAY_DELAY_MS = 500;

let installed = false;

/** Starts replay passes on "online", on the sync event and once shortly after start-up. */
export function installReplayTriggers(http: ResultClient): void {
  if (installed || typeof window === 'undefined') return;
  installed = true;
  const pass = () => void replayMutations(http);
  window.addEventListener('online', pass);
  window.addEventListener(SYNC_EVENT, pass);
  window.setTimeout(() => {
    if (isOnline()) pass();
  }, STARTUP_REPLAY_DELAY_MS);
}
