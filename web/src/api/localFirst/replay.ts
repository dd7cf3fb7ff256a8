import { currentAccount } from './account';
import { bestEffort } from './bestEffort';
import { durableDb } from './db';
import { identityOf, sameIdentity } from './identity';
import { remove, SnapshotBatch, upsert } from './listPatching';
import { createRootOf, linkKey, resolveLocalIds } from './localIds';
import { mergeReply } from './optimistic';
import { planListPatch } from './patchCachedLists';
import { logRequest } from './requestLog';
import { createRefused, isOnline, isRetryable } from './rules';
import { IDEMPOTENCY_HEADER, sendWrite } from './transport';
import type { ApiError, ApiIdLink, ApiMutation, ResultClient } from './types';

export { IDEMPOTENCY_HEADER };
export const INTERRUPTED = 'Sending was cut off: the back office may already have it. It will be sent again.';

let running = false;

/** The link a replayed create leaves when the server's id differs from the local one. */
function createdLink(row: ApiMutation, reply: unknown): ApiIdLink | undefined {
  const root = createRootOf(row);
  const localId = identityOf(row.optimisticResponse);
  const serverId = identityOf(reply);
  if (!root || localId === undefined || serverId === undefined || sameIdentity(localId, serverId)) return undefined;
  return { key: linkKey(root, localId), root, localId: String(localId), serverId, createdAt: Date.now() };
}

/** The remembered lists after a replayed write: a create swaps its optimistic entry for the server's. */
function planReconcile(row: ApiMutation, reply: unknown, link: ApiIdLink | undefined): SnapshotBatch {
  const batch = new SnapshotBatch(row.account);
  if (!link) {
    planListPatch(batch, row.method, row.url, row.requestBody, reply);
    return batch;
  }
  const merged = mergeReply(row.optimisticResponse, reply, false);
  batch.patchRoot(link.root, (list) => upsert(merged)(remove(link.localId)(list)));
  if (link.root === '/pos/orders') batch.write(`/pos/orders/${encodeURIComponent(String(link.serverId))}`, undefined, merged);
  return batch;
}

/**
 * An accepted row leaves the queue, its link is kept and the lists take its answer in one
 * transaction, so no later write to the same list can land before its patch. Should the lists
 * not be writable, the row still leaves (the server has it) and the patch is tried on its own.
 */
async function settleAccepted(row: ApiMutation, reply: unknown): Promise<void> {
  const link = createdLink(row, reply);
  const keep = async () => {
    await durableDb.apiMutations.delete(row.id);
    if (link) await durableDb.apiIdLinks.put(link);
  };
  try {
    await durableDb.transaction('rw', [durableDb.apiMutations, durableDb.apiIdLinks, durableDb.apiSnapshots], async () => {
      await keep();
      await planReconcile(row, reply, link).flush(durableDb);
    });
  } catch (error) {
    console.warn('local-first: reconciling a replayed write failed', error);
    await durableDb.transaction('rw', [durableDb.apiMutations, durableDb.apiIdLinks], keep);
    await bestEffort('reconciling the lists', () => planReconcile(row, reply, link).flush());
  }
}

/**
 * A retryable failure (no answer, 5xx, 429) or a 401 leaves the row pending for a later pass;
 * any other refusal is final: the row stays, "failed", with the back office's reason, and is
 * not sent again. An answered attempt is no longer uncertain.
 */
async function settleRefused(row: ApiMutation, error: ApiError): Promise<void> {
  const again = isRetryable(error) || error.code === 'UNAUTHORIZED';
  const { uncertain, ...rest } = row;
  const settled: ApiMutation = { ...rest, status: again ? 'pending' : 'failed', lastError: error.message, updatedAt: Date.now() };
  if (uncertain && error.status === 0) settled.uncertain = true;
  await durableDb.apiMutations.put(settled);
}

/** Sends one row; true when the pass must stop (the account's token or rights were refused). */
async function attempt(http: ResultClient, row: ApiMutation): Promise<boolean> {
  // The durability rule: a row is marked as being sent, durably, before it is sent. A row a
  // later page finds so marked was cut off mid-send (markInterrupted).
  const sending: ApiMutation = { ...row, status: 'syncing', retries: row.retries + 1, updatedAt: Date.now() };
  await durableDb.apiMutations.put(sending);
  const config = { ...(row.params ? { params: row.params } : {}), headers: { [IDEMPOTENCY_HEADER]: row.id } };
  const result = await sendWrite(http, row.method, row.url, row.method === 'delete' ? undefined : row.requestBody, config);
  const line = { method: row.method, url: row.url, params: row.params, requestBody: row.requestBody };
  if (result.ok) {
    await settleAccepted(sending, result.data);
    await bestEffort('the request log', () => logRequest({ ...line, responseBody: result.data, status: 'ok' }));
    return false;
  }
  await settleRefused(sending, result.error);
  await bestEffort('the request log', () => logRequest({ ...line, status: 'failed', error: result.error.message }));
  return result.error.code === 'UNAUTHORIZED' || result.error.code === 'FORBIDDEN';
}

/**
 * Sends the pending rows one after another, oldest first. A row is sent only with its own
 * account's token, and never with a local id: a write naming a queued create's local id waits
 * until that create is reconciled (then goes to the server's id), and fails with the create's
 * reason when the create was refused for good.
 */
export async function replayMutations(http: ResultClient): Promise<void> {
  if (running || !isOnline()) return;
  running = true;
  try {
    const account = currentAccount();
    const due = await durableDb.apiMutations.orderBy('createdAt').filter((row) => row.status === 'pending').toArray();
    for (const { id } of due) {
      if (!isOnline()) break;
      // Read again at its turn: an earlier row of the pass may have settled what it waits for.
      const row = await durableDb.apiMutations.get(id);
      if (!row || row.status !== 'pending' || row.account !== account) continue;
      const { write, waitsFor } = await resolveLocalIds(row);
      if (waitsFor) {
        if (waitsFor.status === 'failed') {
          await durableDb.apiMutations.put({ ...write, status: 'failed', lastError: createRefused(waitsFor.lastError).message, updatedAt: Date.now() });
        }
        continue;
      }
      if (await attempt(http, write)) break;
    }
  } catch (error) {
    // The local database failed; the rows keep their state for a later pass.
    console.warn('local-first: replay pass stopped', error);
  } finally {
    running = false;
  }
}

/**
 * Rows a page left "syncing" were cut off mid-send; they may have reached the back office. The
 * rule: they are shown as uncertain and sent again, with the same idempotency key, since
 * dropping one loses a sale for certain while a repeat is for the back office to recognise.
 */
export async function markInterrupted(now = Date.now()): Promise<void> {
  const rows = await durableDb.apiMutations.where('status').equals('syncing').toArray();
  if (rows.length === 0) return;
  await durableDb.apiMutations.bulkPut(rows.map((row) => ({ ...row, status: 'pending' as const, uncertain: true, lastError: INTERRUPTED, updatedAt: now })));
}
