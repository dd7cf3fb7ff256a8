import { bestEffort } from './bestEffort';
import { SYNC_EVENT } from './mutationQueue';
import { pruneRequestLog } from './requestLog';
import { markInterrupted, replayMutations } from './replay';
import { isOnline } from './rules';
import type { ResultClient } from './types';

export const STARTUP_REPLAY_DELAY_MS = 500;

let installed = false;
let interruptedMarked: Promise<void> = Promise.resolve();
const followers = new Set<() => void>();

/**
 * Runs after every replay pass trigger, whether or not a pass was already running: the one
 * trigger that also sends the stores' queues. Returns the way to stop following.
 */
export function afterReplay(follower: () => void): () => void {
  followers.add(follower);
  return () => followers.delete(follower);
}

/** One replay trigger: a pass of the layer's queue, then the followers. Not awaited by callers. */
export function startReplay(http: ResultClient): void {
  void interruptedMarked
    .then(() => replayMutations(http))
    .finally(() => {
      if (!isOnline()) return;
      for (const follower of followers) follower();
    });
}

/** Starts replay passes on "online", on the sync event and once shortly after start-up. */
export function installReplayTriggers(http: ResultClient): void {
  if (installed || typeof window === 'undefined') return;
  installed = true;
  // Before any pass of this page: whatever is still "syncing" was cut off by an earlier one.
  interruptedMarked = markInterrupted().catch((error: unknown) => console.warn('local-first: marking cut-off rows failed', error));
  void bestEffort('pruning the request log', () => pruneRequestLog());
  const pass = () => startReplay(http);
  window.addEventListener('online', pass);
  window.addEventListener(SYNC_EVENT, pass);
  window.setTimeout(() => {
    if (isOnline()) pass();
  }, STARTUP_REPLAY_DELAY_MS);
}
