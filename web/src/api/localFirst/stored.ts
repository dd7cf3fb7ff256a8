// The layer's work on its IndexedDB database. Loaded, with the database library, by the first
// call that needs it (loadStored), so that the first screen does not wait for either.
export { findSnapshot, answerFromSnapshot, writeSnapshot } from './snapshots';
export { logRequest, pruneRequestLog } from './requestLog';
export { queueWrite } from './mutationQueue';
export { patchCachedLists } from './patchCachedLists';
export { resolveLocalIds } from './localIds';
export { markInterrupted, replayMutations } from './replay';
