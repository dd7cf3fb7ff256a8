import { bestEffort } from './bestEffort';
import { localDb } from './db';
import { identityOf, sameIdentity } from './identity';
import { remove, SnapshotBatch, upsert } from './listPatching';
import { mergeReply } from './optimistic';
import { planListPatch } from './patchCachedLists';
import { isRecord } from './requestKey';
import { LogBatch } from './requestLog';
import { isOnline } from './rules';
import { sendWrite } from './transport';
import type { ApiMutation, ResultClient } from './types';

/** The remembered lists and the log are written after this many changes, or this long after the last write. */
const FLUSH_EVERY = 200;
const FLUSH_AFTER_MS = 2000;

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

/** The write pointed at the server's id instead of the local one, or undefined when it names neither. */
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
  let moved = url !== row.url;
  const body = row.requestBody;
  if (created.root === '/pos/orders' && isRecord(body)) {
    for (const name of ['order_id', 'orderId']) {
      const value = body[name];
      if (value !== undefined && value !== null && String(value) === String(created.localId)) {
        requestBody = { ...(requestBody as typeof body), [name]: created.serverId };
        moved = true;
      }
    }
  }
  return moved ? { ...row, url, requestBody, updatedAt: Date.now() } : undefined;
}

/** The remembered lists after a replayed write: a create swaps its optimistic entry for the server's. */
function planReconcile(batch: SnapshotBatch, row: ApiMutation, reply: unknown, created: Created | undefined): void {
  if (!created) {
    planListPatch(batch, row.method, row.url, row.requestBody, reply);
    return;
  }
  const merged = mergeReply(row.optimisticResponse, reply, false);
  batch.patchRoot(created.root, (list) => upsert(merged)(remove(created.localId)(list)));
  if (created.root === '/pos/orders') batch.write(`/pos/orders/${encodeURIComponent(String(created.serverId))}`, undefined, merged);
}

/** Sends the queued writes one after another, oldest first. */
export async function replayMutations(http: ResultClient): Promise<void> {
  if (running || !isOnline()) return;
  running = true;
  const lists = new SnapshotBatch();
  const log = new LogBatch();
  let flushedAt = Date.now();
  const flush = async () => {
    flushedAt = Date.now();
    await bestEffort('reconciling the lists', () => lists.flush());
    await bestEffort('the request log', () => log.flush());
  };
  try {
    // Fixed for the pass; the pass itself is the only writer of these rows while it runs.
    const due = await localDb.apiMutations.orderBy('createdAt').filter((row) => row.status === 'pending' || row.status === 'failed').toArray();
    const lastDue = due.length > 0 ? (due[due.length - 1] as ApiMutation).createdAt : 0;

    // The row about to be sent is marked "syncing" first; after each answer, that mark for the
    // next row shares the transaction that settles the last one.
    const attempt = (row: ApiMutation): ApiMutation => ({ ...row, status: 'syncing', retries: row.retries + 1, updatedAt: Date.now() });
    let current = due[0] ? attempt(due[0]) : undefined;
    if (current) await localDb.apiMutations.put(current);

    for (let index = 0; current; index += 1) {
      const row: ApiMutation = current;
      const params = row.params ? { params: row.params } : undefined;
      const result = await sendWrite(http, row.method, row.url, row.method === 'delete' ? undefined : row.requestBody, params);
      const line = { method: row.method, url: row.url, params: row.params, requestBody: row.requestBody };
      const stop = !result.ok && (result.error.code === 'UNAUTHORIZED' || result.error.code === 'FORBIDDEN');
      const created = result.ok ? createdRecord(row, result.data) : undefined;

      // Accepted: the row goes and the writes waiting on its local id move to the server's id, in
      // one local transaction. If it fails the row stays "syncing", which no pass sends again.
      await localDb.transaction('rw', localDb.apiMutations, async () => {
        const writes: ApiMutation[] = [];
        if (!result.ok) writes.push({ ...row, status: 'failed', lastError: result.error.message, updatedAt: Date.now() });
        if (created) {
          for (let ahead = index + 1; ahead < due.length; ahead += 1) {
            const moved = readdress(due[ahead] as ApiMutation, created);
            if (moved) {
              due[ahead] = moved;
              writes.push(moved);
            }
          }
        }
        const next = due[index + 1];
        current = !stop && next ? attempt(next) : undefined;
        if (current) writes.push(current);
        // Issued together: the database runs them in order without a round trip each.
        const [, , later] = await Promise.all([
          result.ok ? localDb.apiMutations.delete(row.id) : undefined,
          writes.length > 0 ? localDb.apiMutations.bulkPut(writes) : undefined,
          // Writes queued since the pass began wait for the next pass; they move too.
          created ? localDb.apiMutations.where('createdAt').above(lastDue).toArray() : [],
        ]);
        const movedLater = created ? later.map((other) => readdress(other, created)).filter((other) => other !== undefined) : [];
        if (movedLater.length > 0) await localDb.apiMutations.bulkPut(movedLater);
      });

      if (result.ok) {
        planReconcile(lists, row, result.data, created);
        log.add({ ...line, responseBody: result.data, status: 'ok' });
      } else {
        log.add({ ...line, status: 'failed', error: result.error.message });
      }
      if (lists.size >= FLUSH_EVERY || Date.now() - flushedAt >= FLUSH_AFTER_MS) await flush();
    }
  } catch (error) {
    // The local database failed; the rows keep their state for a later pass.
    console.warn('local-first: replay pass stopped', error);
  } finally {
    await flush();
    running = false;
  }
}
