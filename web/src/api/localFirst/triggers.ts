import { bestEffort } from './bestEffort';
import { SYNC_EVENT } from './events';
import { loadStored } from './loadStored';
import { isOnline } from './rules';
import type { ResultClient } from './types';

export const STARTUP_REPLAY_DELAY_MS = 500;
/** A pass that left rows due (no answer, 5xx, 429) is followed by another, sooner at first. */
export const RETRY_FIRST_MS = 2_000;
export const RETRY_MAX_MS = 30_000;

let retryDelay = RETRY_FIRST_MS;
let retryTimer: number | undefined;

/** Schedules the next pass while rows are still due; none once everything went. */
function retryLater(left: number, http: ResultClient): void {
  if (left === 0) {
    retryDelay = RETRY_FIRST_MS;
    return;
  }
  if (retryTimer !== undefined || !isOnline()) return;
  const delay = retryDelay;
  retryDelay = Math.min(RETRY_MAX_MS, retryDelay * 2);
  if (typeof window === 'undefined') return;
  retryTimer = window.setTimeout(() => {
    retryTimer = undefined;
    startReplay(http);
  }, delay);
}

let installed = false;
let interruptedMarked: Promise<void> | undefined;
/** A follower answers how many of its entries are still due once it is done (0 when it cannot tell). */
export type ReplayFollower = () => Promise<number> | void;
const followers = new Set<ReplayFollower>();

/** The entries the followers left due: they are retried with the layer's rows. */
async function runFollowers(): Promise<number> {
  const left = await Promise.all([...followers].map((follower) => Promise.resolve(follower()).then((due) => due ?? 0, () => 0)));
  return left.reduce((sum, due) => sum + due, 0);
}

/**
 * Runs after every replay pass trigger, whether or not a pass was already running: the one
 * trigger that also sends the stores' queues. Returns the way to stop following.
 */
export function afterReplay(follower: ReplayFollower): () => void {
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
    .catch((error: unknown) => {
      console.warn('local-first: replay pass failed to start', error);
      return 0;
    })
    .then(async (left) => {
      if (!isOnline()) return;
      // What the stores' queues put back (no answer, 5xx) waits for the same retry, not for
      // some later trigger that may never come.
      retryLater(left + (await runFollowers()), http);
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
