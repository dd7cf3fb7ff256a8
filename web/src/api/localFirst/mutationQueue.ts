import { ownerNow, readOwner } from './account';
import { reportStorageRefused } from '../storageHealth';
import { bestEffort } from './bestEffort';
import { keepBooks } from './books';
import { durableDb } from './db';
import { identityOf, newLocalId, rowId } from './identity';
import { createRootOf, linkKey } from './localIds';
import { optimisticAnswer } from './optimistic';
import { patchCachedLists } from './patchCachedLists';
import { replaySettled } from './replayBarrier';
import { isServerGiven } from './serverIds';
import { logRequest } from './requestLog';
import type { ApiMutation, JsonRecord, WriteMethod } from './types';
import { QUEUED_EVENT, SYNC_EVENT } from './events';

export { QUEUED_EVENT, SYNC_EVENT };

export interface QueuedWrite {
  method: WriteMethod;
  url: string;
  params?: JsonRecord;
  requestBody?: unknown;
  lastError?: string;
  /** The idempotency key it was already sent under, online: kept as its row id. */
  id?: string;
  /** Sent and unanswered (timed out): the back office may already have applied it. */
  uncertain?: boolean;
}

/**
 * Inserts the row with a `createdAt` above every queued row's, so writes made in the same
 * millisecond (a create and its payment) replay in the order they were made; and answers with a
 * local id above the last queued one, since two creates sharing a local id would have their later
 * writes re-addressed to the same server record.
 */
async function insertInOrder(write: QueuedWrite): Promise<ApiMutation> {
  const owner = ownerNow();
  return durableDb.transaction('rw', durableDb.apiMutations, durableDb.apiIdLinks, async () => {
    const last = await durableDb.apiMutations.orderBy('createdAt').last();
    const createdAt = Math.max(Date.now(), (last?.createdAt ?? 0) + 1);
    const lastLocalId = Number(identityOf(last?.optimisticResponse));
    let localId = Math.max(newLocalId(createdAt), Number.isSafeInteger(lastLocalId) ? lastLocalId + 1 : 0);
    // Nor may it be a local id an earlier create was reconciled from (its writes would go to that
    // record), nor an id the back office gave (writes naming that id go to its record as they are).
    const root = createRootOf(write);
    while (root && (isServerGiven(linkKey(root, localId)) || (await durableDb.apiIdLinks.get(linkKey(root, localId))))) localId += 1;
    const row: ApiMutation = {
      id: write.id ?? rowId('api_', createdAt),
      method: write.method,
      url: write.url,
      ...(write.params !== undefined ? { params: write.params } : {}),
      ...(write.requestBody !== undefined ? { requestBody: write.requestBody } : {}),
      optimisticResponse: optimisticAnswer(write.method, write.url, write.requestBody, createdAt, localId),
      ...(root ? { localKey: linkKey(root, localId) } : {}),
      status: 'pending',
      retries: 0,
      ...(write.lastError !== undefined ? { lastError: write.lastError } : {}),
      createdAt,
      updatedAt: createdAt,
      ...owner,
      ...(write.uncertain === true ? { uncertain: true } : {}),
    };
    await durableDb.apiMutations.add(row);
    return row;
  });
}

/** Queues the write and returns the optimistic answer that stands in for the server's. */
export async function queueWrite(write: QueuedWrite): Promise<JsonRecord> {
  let row: ApiMutation;
  try {
    row = await insertInOrder(write);
  } catch (error) {
    // Not kept: the caller gets the failure, never an answer for a write that is nowhere.
    reportStorageRefused('local database: the write queue', error);
    throw error;
  }
  const answer = row.optimisticResponse;
  // The queue holds it durably: the answer goes now, its list patch and log line after.
  const { method, url, params, requestBody } = write;
  const owner = readOwner();
  void keepBooks(async () => {
    await replaySettled();
    await bestEffort('patching the lists', () => patchCachedLists(method, url, requestBody, answer, owner));
    await bestEffort('the request log', () => logRequest({ method, url, params, requestBody, responseBody: answer, status: 'queued' }));
  });
  if (typeof window !== 'undefined') window.dispatchEvent(new CustomEvent(QUEUED_EVENT));
  return answer;
}
