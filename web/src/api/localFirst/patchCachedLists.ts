import { currentAccount } from './account';
import { identityOf, newLocalId } from './identity';
import { LIST_ROOTS, overlay, remove, SnapshotBatch, upsert } from './listPatching';
import { buildLocalOrder, buildLocalTable, mergeReply } from './optimistic';
import { isRecord } from '@/lib/records';
import type { JsonRecord, WriteMethod } from './types';

const ORDER_ACTIONS: Record<string, (body: unknown) => string> = {
  status: (body) => (isRecord(body) && typeof body.status === 'string' && body.status.trim()) || 'pending',
  payment: () => 'paid',
  void: () => 'voided',
  refund: () => 'refunded',
  hold: () => 'held',
  'send-to-kitchen': () => 'sent',
};

function segment(raw: string): string {
  try {
    return decodeURIComponent(raw);
  } catch {
    return raw;
  }
}

function firstRecord(...values: unknown[]): JsonRecord | undefined {
  return values.find(isRecord);
}

/** Whether the reply keeps the offline marks: only a reply that says it is still pending sync. */
function keepsMarks(reply: unknown): boolean {
  return isRecord(reply) && reply.pendingSync === true;
}

/** The order record a create leaves in the lists: the reply merged over the order built from the body. */
export function createdOrder(body: unknown, reply: unknown, now = Date.now()): JsonRecord {
  return mergeReply(buildLocalOrder(body, newLocalId(now), now), reply, keepsMarks(reply));
}

export function createdTable(body: unknown, reply: unknown, now = Date.now()): JsonRecord {
  return mergeReply(buildLocalTable(body, newLocalId(now)), reply, keepsMarks(reply));
}

/**
 * Brings the remembered lists in line with a write (answered by the server, or optimistically).
 * The first rule that applies is carried out.
 */
export async function patchCachedLists(method: WriteMethod, url: string, body: unknown, reply: unknown, account = currentAccount()): Promise<void> {
  const batch = new SnapshotBatch(account);
  planListPatch(batch, method, url, body, reply);
  await batch.flush();
}

/** Adds the changes of patchCachedLists to a batch, to be written with its other changes. */
export function planListPatch(batch: SnapshotBatch, method: WriteMethod, url: string, body: unknown, reply: unknown): void {
  const now = Date.now();

  if (method === 'post' && url === '/pos/orders') {
    const record = createdOrder(body, reply, now);
    batch.patchRoot('/pos/orders', upsert(record));
    const identity = identityOf(record);
    if (identity !== undefined) batch.write(`/pos/orders/${encodeURIComponent(String(identity))}`, undefined, record);
    return;
  }

  if (method === 'post' && url === '/pos/tables') {
    batch.patchRoot('/pos/tables', upsert(createdTable(body, reply, now)));
    return;
  }

  const tableStatus = /^\/pos\/tables\/([^/]+)\/status$/.exec(url);
  if ((method === 'put' || method === 'patch') && tableStatus) {
    const id = segment(tableStatus[1] as string);
    const status = isRecord(body) ? body.status : undefined;
    batch.patchRoot('/pos/tables', overlay(id, (entry) => ({ status, id: identityOf(entry) ?? id })));
    return;
  }

  const table = /^\/pos\/tables\/([^/]+)$/.exec(url);
  if (table) {
    const id = segment(table[1] as string);
    if (method === 'delete') {
      batch.patchRoot('/pos/tables', remove(id));
    } else {
      const members = firstRecord(reply, body) ?? {};
      batch.patchRoot('/pos/tables', overlay(id, (entry) => ({ ...members, id: identityOf(entry) ?? id })));
    }
    return;
  }

  const orderAction = /^\/pos\/orders\/([^/]+)\/([^/]+)$/.exec(url);
  const statusWord = orderAction && ORDER_ACTIONS[orderAction[2] as string];
  if (orderAction && statusWord) {
    const id = segment(orderAction[1] as string);
    const status = statusWord(body);
    batch.patchRoot('/pos/orders', overlay(id, () => ({ status })));
    batch.patchSingle(`/pos/orders/${orderAction[1]}`, { status });
    return;
  }

  const below = LIST_ROOTS.find(({ root }) => url === root || url.startsWith(`${root}/`));
  if (method === 'post' && below) {
    const record = firstRecord(reply, body);
    if (record) batch.patchRoot(below.root, upsert(record));
    return;
  }

  // Only <root>/<digits> addresses a list entry; /pos/orders/5/items/17 is not order 17.
  const entry = below && new RegExp(`^${escapeRegExp(below.root)}/(\\d+)$`).exec(url);
  if (below && entry) {
    const id = entry[1] as string;
    if (method === 'delete') {
      batch.patchRoot(below.root, remove(id));
    } else {
      const members = firstRecord(reply, body);
      if (members) batch.patchRoot(below.root, overlay(id, (row) => ({ ...members, id: identityOf(row) ?? id })));
    }
  }
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
}
