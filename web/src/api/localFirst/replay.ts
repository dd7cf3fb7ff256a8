import { bestEffort } from './bestEffort';
import { localDb } from './db';
import { identityOf, sameIdentity } from './identity';
import { patchRootLists, remove, upsert } from './listPatching';
import { mergeReply } from './optimistic';
import { patchCachedLists } from './patchCachedLists';
import { isRecord } from './requestKey';
import { logRequest } from './requestLog';
import { isOnline } from './rules';
import { writeSnapshot } from './snapshots';
import { sendWrite } from './transport';
import type { ApiMutation, ResultClient } from './types';

let running = false;


interface Created {
  root: '/pos/orders' | '/pos/tables';
  localId: number | string;
  serverId: number | string;
}

/** A replayed create whose server id differs from the local one it was answered with. */
function createdRecord(row: ApiMutation, reply: unknown): Created | undefined {
  if (row.method !== 'post' || (row.url !== '/pos/orders' && row.url !== '/pos/tables')) return undefined;
  const localId = identityOf(row.optimisticResponse);
  const serverId = identityOf(reply);
  if (localId === undefined || serverId === undefined || sameIdentity(localId, serverId)) return undefined;
  return { root: row.url, localId, serverId };
}

/** Points a waiting write at the server's id instead of the local one. */
function readdress(row: ApiMutation, created: Created): ApiMutation | undefined {
  const prefix = `${created.root}/`;
  let url = row.url;
  if (url.startsWith(prefix)) {
    const rest = url.slice(prefix.length);
    const end = rest.indexOf('/');
    const first = end < 0 ? rest : rest.slice(0, end);
    if (first === encodeURIComponent(String(created.localId))) {
      url = prefix + encodeURIComponent(String(created.serverId)) + (end < 0 ? '' : rest.slice(end));
    }
  }
  let requestBody = row.requestBody;
  if (created.root === '/pos/orders' && isRecord(requestBody)) {
    const body = { ...requestBody };
    for (const name of ['order_id', 'orderId']) {
      if (name in body && body[name] !== null && String(body[name]) === String(created.localId)) body[name] = created.serverId;
    }
    requestBody = body;
  }
  if (url === row.url && JSON.stringify(requestBody) === JSON.stringify(row.requestBody)) return undefined;
  return { ...row, url, requestBody, updatedAt: Date.now() };
}

/** Removes the accepted row and re-addresses the rows still waiting, in one local transaction. */
async function settleAccepted(row: ApiMutation, created: Created | undefined): Promise<void> {
  await localDb.transaction('rw', localDb.apiMutations, async () => {
    await localDb.apiMutations.delete(row.id);
    if (!created) return;
    const waiting = await localDb.apiMutations.toArray();
    const moved = waiting.map((other) => readdress(other, created)).filter((other) => other !== undefined);
    if (moved.length > 0) await localDb.apiMutations.bulkPut(moved);
  });
}

/** Replaces the optimistic answer in the remembered lists by the server's. */
async function reconcileLists(row: ApiMutation, reply: unknown, created: Created | undefined): Promise<void> {
  if (!created) {
    await patchCachedLists(row.method, row.url, row.requestBody, reply);
    return;
  }
  const merged = mergeReply(row.optimisticResponse, reply, false);
  const change = (list: unknown[]) => upsert(merged)(remove(created.localId)(list));
  await patchRootLists(created.root, change);
  if (created.root === '/pos/orders') {
    await writeSnapshot(`/pos/orders/${encodeURIComponent(String(created.serverId))}`, undefined, merged);
  }
}

/** Sends the queued writes one after another, oldest first. */
export async function replayMutations(http: ResultClient): Promise<void> {
  if (running || !isOnline()) return;
  running = true;
  try {
    const due = await localDb.apiMutations.orderBy('createdAt').filter((row) => row.status === 'pending' || row.status === 'failed').primaryKeys();
    for (const id of due) {
      // Read again: an earlier create of this pass may have re-addressed the row.
      const stored = await localDb.apiMutations.get(id);
      if (!stored) continue;
      const row: ApiMutation = { ...stored, status: 'syncing', retries: stored.retries + 1, updatedAt: Date.now() };
      await localDb.apiMutations.put(row);

      const params = row.params ? { params: row.params } : undefined;
      const result = await sendWrite(http, row.method, row.url, row.method === 'delete' ? undefined : row.requestBody, params);
      const line = { method: row.method, url: row.url, params: row.params, requestBody: row.requestBody };

      if (result.ok) {
        const created = createdRecord(row, result.data);
        // Accepted: if this local step fails the row stays "syncing", which no pass sends again.
        await settleAccepted(row, created);
        await bestEffort('reconciling the lists', () => reconcileLists(row, result.data, created));
        await bestEffort('the request log', () => logRequest({ ...line, responseBody: result.data, status: 'ok' }));
        continue;
      }

      await localDb.apiMutations.put({ ...row, status: 'failed', lastError: result.error.message, updatedAt: Date.now() });
      await bestEffort('the request log', () => logRequest({ ...line, status: 'failed', error: result.error.message }));
      if (result.error.code === 'UNAUTHORIZED' || result.error.code === 'FORBIDDEN') break;
    }
  } catch (error) {
    // The local database failed; the rows keep their state for a later pass.
    console.warn('local-first: replay pass stopped', error);
  } finally {
    running = false;
  }
}
