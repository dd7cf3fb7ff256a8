import { localDb } from './localFirst/db';
import type { ApiMutation } from './localFirst/types';

// Reads of the queue of REST writes for the screens that show it (run inside a live query, they
// are read again whenever the queue changes); none when the storage cannot be read.

/** Every queued write. */
export const queuedWrites = (): Promise<ApiMutation[]> => localDb.apiMutations.toArray().catch(() => []);

/** The queued writes not yet on the server. */
export const unsentWrites = (): Promise<ApiMutation[]> =>
  localDb.apiMutations.where('status').anyOf('pending', 'syncing', 'failed').toArray().catch(() => []);
