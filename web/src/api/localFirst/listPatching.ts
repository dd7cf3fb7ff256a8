import { localDb } from './db';
import { identityOf, isSameEntry } from './identity';
import { isRecord, requestKey } from './requestKey';
import type { JsonRecord } from './types';

export type ListChange = (list: unknown[]) => unknown[];

/** The paths whose remembered replies hold a patched list, with the members tried for it. */
export const LIST_ROOTS: ReadonlyArray<{ root: string; members: readonly string[] }> = [
  { root: '/pos/tables', members: ['tables', 'data'] },
  { root: '/pos/orders', members: ['orders', 'data'] },
  { root: '/pos/menu-items', members: ['items', 'products', 'data'] },
  { root: '/pos/customers', members: ['customers', 'data'] },
  { root: '/pos/gift-cards', members: ['giftCards', 'cards', 'data'] },
  { root: '/pos/modifiers', members: ['modifiers', 'groups', 'data'] },
  { root: '/pos/combos', members: ['combos', 'data'] },
  { root: '/pos/stock/inventory', members: ['items', 'inventory', 'data'] },
];

export function membersOf(root: string): readonly string[] {
  return LIST_ROOTS.find((entry) => entry.root === root)?.members ?? ['data'];
}

/** An entry without identity, or new, goes first; a known one is overlaid in place. */
export function upsert(record: JsonRecord): ListChange {
  return (list) => {
    const identity = identityOf(record);
    const at = identity === undefined ? -1 : list.findIndex((entry) => isSameEntry(entry, identity));
    if (at < 0) return [record, ...list];
    const next = list.slice();
    next[at] = { ...(next[at] as JsonRecord), ...record };
    return next;
  };
}

export function remove(identity: unknown): ListChange {
  return (list) => list.filter((entry) => !isSameEntry(entry, identity));
}

export function overlay(identity: unknown, members: (entry: JsonRecord) => JsonRecord): ListChange {
  return (list) => list.map((entry) => (isRecord(entry) && isSameEntry(entry, identity) ? { ...entry, ...members(entry) } : entry));
}

/** The body with its list changed, wherever the root keeps that list. */
function patchBody(body: unknown, members: readonly string[], change: ListChange): unknown {
  const primary = members[0] ?? 'data';
  if (Array.isArray(body)) return change(body);
  if (!isRecord(body)) return { [primary]: change([]) };
  const direct = members.find((name) => Array.isArray(body[name]));
  if (direct) return { ...body, [direct]: change(body[direct] as unknown[]) };
  const data = body.data;
  if (isRecord(data)) {
    const inner = members.find((name) => Array.isArray(data[name]));
    if (inner) return { ...body, data: { ...data, [inner]: change(data[inner] as unknown[]) } };
  }
  if (Array.isArray(data)) return { ...body, data: change(data) };
  return { ...body, [primary]: change([]) };
}

/** Applies the change to every remembered read of the root, whatever its query parameters. */
export async function patchRootLists(root: string, change: ListChange, now = Date.now()): Promise<void> {
  const members = membersOf(root);
  await localDb.transaction('rw', localDb.apiSnapshots, async () => {
    const snapshots = (await localDb.apiSnapshots.where('url').equals(root).toArray()).filter((row) => row.method === 'get');
    if (snapshots.length === 0) {
      await localDb.apiSnapshots.put({
        key: requestKey(root),
        method: 'get',
        url: root,
        responseBody: { [members[0] ?? 'data']: change([]) },
        updatedAt: now,
      });
      return;
    }
    await localDb.apiSnapshots.bulkPut(
      snapshots.map((row) => ({ ...row, responseBody: patchBody(row.responseBody, members, change), updatedAt: now })),
    );
  });
}

/** Sets the member on every remembered read of the url whose body is a record. */
export async function patchSingleReads(url: string, members: JsonRecord, now = Date.now()): Promise<void> {
  await localDb.transaction('rw', localDb.apiSnapshots, async () => {
    const rows = await localDb.apiSnapshots.where('url').equals(url).toArray();
    const patched = rows
      .filter((row) => row.method === 'get' && isRecord(row.responseBody))
      .map((row) => ({ ...row, responseBody: { ...(row.responseBody as JsonRecord), ...members }, updatedAt: now }));
    if (patched.length > 0) await localDb.apiSnapshots.bulkPut(patched);
  });
}
