import { identityOf, newLocalId } from './identity';
import { LIST_ROOTS, overlay, patchRootLists, patchSingleReads, remove, upsert } from './listPatching';
import { buildLocalOrder, buildLocalTable, mergeReply } from './optimistic';
import { isRecord } from './requestKey';
import { writeSnapshot } from './snapshots';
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
export async function patchCachedLists(method: WriteMethod, url: string, body: unknown, reply: unknown): Promise<void> {
  const now = Date.now();

  if (method === 'post' && url === '/pos/orders') {
    const record = createdOrder(body, reply, now);
    await patchRootLists('/pos/orders', upsert(record), now);
    const identity = identityOf(record);
    if (identity !== undefined) await writeSnapshot(`/pos/orders/${encodeURIComponent(String(identity))}`, undefined, record, now);
    return;
  }

  if (method === 'post' && url === '/pos/tables') {
    await patchRootLists('/pos/tables', upsert(createdTable(body, reply, now)), now);
    return;
  }

  const tableStatus = /^\/pos\/tables\/([^/]+)\/status$/.exec(url);
  if ((method === 'put' || method === 'patch') && tableStatus) {
    const id = segment(tableStatus[1] as string);
    const status = isRecord(body) ? body.status : undefined;
    await patchRootLists('/pos/tables', overlay(id, (entry) => ({ status, id: identityOf(entry) ?? id })), now);
    return;
  }

  const table = /^\/pos\/tables\/([^/]+)$/.exec(url);
  if (table) {
    const id = segment(table[1] as string);
    if (method === 'delete') {
      await patchRootLists('/pos/tables', remove(id), now);
    } else {
      const members = firstRecord(reply, body) ?? {};
      await patchRootLists('/pos/tables', overlay(id, (entry) => ({ ...members, id: identityOf(entry) ?? id })), now);
    }
    return;
  }

  const orderAction = /^\/pos\/orders\/([^/]+)\/([^/]+)$/.exec(url);
  const statusWord = orderAction && ORDER_ACTIONS[orderAction[2] as string];
  if (orderAction && statusWord) {
    const id = segment(orderAction[1] as string);
    const status = statusWord(body);
    await patchRootLists('/pos/orders', overlay(id, () => ({ status })), now);
    await patchSingleReads(`/pos/orders/${orderAction[1]}`, { status }, now);
    return;
  }

  const below = LIST_ROOTS.find(({ root }) => url === root || url.startsWith(`${root}/`));
  if (method === 'post' && below) {
    const record = firstRecord(reply, body);
    if (record) await patchRootLists(below.root, upsert(record), now);
    return;
  }

  // Only <root>/<digits> addresses a list entry; /pos/orders/5/items/17 is not order 17.
  const entry = below && new RegExp(`^${escapeRegExp(below.root)}/(\\d+)$`).exec(url);
  if (below && entry) {
    const id = entry[1] as string;
    if (method === 'delete') {
      await patchRootLists(below.root, remove(id), now);
    } else {
      const members = firstRecord(reply, body);
      if (members) await patchRootLists(below.root, overlay(id, (row) => ({ ...members, id: identityOf(row) ?? id })), now);
    }
  }
}

function escapeRegExp(text: string): string {
  return text.replace(/[.*+?^${}()|[\]\\/]/g, '\\$&');
}
