import { bestEffort } from './bestEffort';
import { SYNC_EVENT } from './events';
import { loadStored } from './loadStored';
import { isOnline } from './rules';
import type { ResultClient } from './types';

export const STARTUP_REPLAY_DELAY_MS = 500;

let installed = false;
let interruptedMarked: Promise<void> | undefined;
const followers = new Set<() => void>();

/**
 * Runs after every replay pass trigger, whether or not a pass was already running: the one
 * trigger that also sends the stores' queues. Returns the way to stop following.
 */
export function afterReplay(follower: () => void): () => void {
  followers.add(follower);
  return () => followers.delete(follower);
}

/**
 * Before the first pass of this page: whatever is still "syncing" was cut off by an earlier one.
 * Done at the first trigger rather than at start-up, so that the database library loads after
 * the first screen.
 */
function markedOnce(): Promise<void> {
  interruptedMarked ??= loadStored().then(
    async (stored) => {
      await stored.markInterrupted();
      void bestEffort('tidying the local database', () => stored.tidyStorage());
    },
    (error: unknown) => {
      // The database side did not load; the next trigger tries again.
      interruptedMarked = undefined;
      throw error;
    },
  );
  return interruptedMarked;
}

/** One replay trigger: a pass of the layer's queue, then the followers. Not awaited by callers. */
export function startReplay(http: ResultClient): void {
  void markedOnce()
    .catch((error: unknown) => console.warn('local-first: marking cut-off rows failed', error))
    .then(async () => (await loadStored()).replayMutations(http))
    .catch((error: unknown) => console.warn('local-first: replay pass failed to start', error))
    .finally(() => {
      if (!isOnline()) return;
      for (const follower of followers) follower();
    });
}

/** Starts replay passes on "online", on the sync event and once shortly after start-up. */
export function installReplayTriggers(http: ResultClient): void {
  if (installed || typeof window === 'undefined') return;
  installed = true;
  const pass = () => startReplay(http);
  window.addEventListener('online', pass);
  window.addEventListener(SYNC_EVENT, pass);
  window.setTimeout(() => {
    // The database side loads now even offline, while its chunk can still be fetched: the
    // first offline write must not depend on it.
    loadStored().catch((error: unknown) => console.warn('local-first: the database side did not load', error));
    if (isOnline()) pass();
  }, STARTUP_REPLAY_DELAY_MS);
}
