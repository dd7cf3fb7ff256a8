export { localFirstClient } from './client';
export { LOCAL_DB_NAME, LocalDatabase, localDb } from './db';
export { QUEUED_EVENT, SYNC_EVENT } from './events';
export { patchCachedLists } from './patchCachedLists';
export { replayMutations } from './replay';
export { requestKey } from './requestKey';
export { isNetworkLike, isQueueable } from './rules';
export { installReplayTriggers } from './triggers';
export type * from './types';
