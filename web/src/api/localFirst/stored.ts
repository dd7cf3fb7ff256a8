// The layer's work on its IndexedDB database. Loaded, with the database library, by the first
// call that needs it (loadStored), so that the first screen does not wait for either. Each
// operation starts once a running replay pass has written what it has settled.
import { resolveLocalIds as resolve } from './localIds';
import { queueWrite as queue } from './mutationQueue';
import { patchCachedLists as patch } from './patchCachedLists';
import { booksKept } from './books';
import { replaySettled } from './replayBarrier';
import { logRequest as log } from './requestLog';
import { answerFromSnapshot as answer, findSnapshot as find, writeSnapshot as remember } from './snapshots';

function afterReplay<A extends unknown[], R>(run: (...args: A) => Promise<R>): (...args: A) => Promise<R> {
  return async (...args) => {
    await replaySettled();
    return run(...args);
  };
}

/** After the replay, and after the bookkeeping of earlier calls: what reads the remembered lists sees every earlier change. */
function afterBooks<A extends unknown[], R>(run: (...args: A) => Promise<R>): (...args: A) => Promise<R> {
  return async (...args) => {
    await booksKept();
    await replaySettled();
    return run(...args);
  };
}

export const findSnapshot = afterBooks(find);
export const answerFromSnapshot = afterBooks(answer);
export const writeSnapshot = afterReplay(remember);
// A queued write does not wait for earlier bookkeeping: only its list patch does (keepBooks).
export const queueWrite = afterReplay(queue);
export const patchCachedLists = afterReplay(patch);
export const resolveLocalIds = afterReplay(resolve);
export const logRequest = log;
export { pruneRequestLog } from './requestLog';
export { tidyStorage } from './tidy';
export { markInterrupted, replayMutations } from './replay';
