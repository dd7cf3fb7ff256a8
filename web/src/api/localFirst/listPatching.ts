import { readOwnersOf } from './account';
import { type LocalDatabase, localDb } from './db';
import { identityOf, isSameEntry } from './identity';
import { copyParams, requestKey } from './requestKey';
import { snapshotMemory } from './snapshotMemory';
import { isRecord } from '@/lib/records';
import type { ApiSnapshot, JsonRecord } from './types';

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

/**
 * Roots that screens read only with parameters (the order list reads a page): a root of these
 * never read gets no list made up of local changes, which nothing would read and every sale
 * would grow.
 */
export const UNREAD_WHEN_BARE: ReadonlySet<string> = new Set(['/pos/orders']);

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

type Step = (view: SnapshotView) => void;

/**
 * The key a read is kept under for an account: its request key, after the account's id when one
 * is known, so that two accounts' answers to the same read are two rows.
 */
export function accountKey(account: string | undefined, key: string): string {
  return account === undefined ? key : `${account}|${key}`;
}

/** The snapshot as kept for the account (no member when none is known). */
export function withAccount(row: ApiSnapshot, account: string | undefined): ApiSnapshot {
  return account === undefined ? row : { ...row, key: accountKey(account, row.key), account };
}

/** The remembered reads of some urls, loaded once, changed in memory, written back together. */
class SnapshotView {
  readonly rows = new Map<string, ApiSnapshot>();
  readonly touched = new Set<string>();
  private readonly owners: ReadonlyArray<string | undefined>;

  constructor(
    readonly now: number,
    readonly account: string | undefined,
  ) {
    this.owners = readOwnersOf(account);
  }

  /** The reads of the url remembered for this account (its token's too); another account's are left alone. */
  ofUrl(url: string): ApiSnapshot[] {
    return [...this.rows.values()].filter((row) => row.url === url && row.method === 'get' && this.owners.includes(row.account));
  }

  put(row: ApiSnapshot): void {
    this.rows.set(row.key, row);
    this.touched.add(row.key);
  }
}

/**
 * Changes to the remembered reads, applied in the order given when flushed: one transaction
 * reads the snapshots of every url involved and writes back those that changed. A flush works
 * on what is stored at that moment, so writes that other calls made meanwhile are kept.
 */
export class SnapshotBatch {
  private readonly urls = new Set<string>();
  private steps: Step[] = [];

  /** The account whose remembered reads change: the one the write was made under. */
  constructor(private readonly account: string | undefined) {}

  get size(): number {
    return this.steps.length;
  }

  /** Applies the change to every remembered read of the root, whatever its query parameters. */
  patchRoot(root: string, change: ListChange): void {
    const members = membersOf(root);
    this.urls.add(root);
    this.steps.push((view) => {
      const rows = view.ofUrl(root);
      if (rows.length === 0) {
        if (UNREAD_WHEN_BARE.has(root)) return;
        view.put(withAccount({ key: requestKey(root), method: 'get', url: root, responseBody: { [members[0] ?? 'data']: change([]) }, updatedAt: view.now }, view.account));
        return;
      }
      for (const row of rows) view.put({ ...row, responseBody: patchBody(row.responseBody, members, change), updatedAt: view.now });
    });
  }

  /** Sets the members on every remembered read of the url whose body is a record. */
  patchSingle(url: string, members: JsonRecord): void {
    this.urls.add(url);
    this.steps.push((view) => {
      for (const row of view.ofUrl(url)) {
        if (isRecord(row.responseBody)) view.put({ ...row, responseBody: { ...row.responseBody, ...members }, updatedAt: view.now });
      }
    });
  }

  /** Remembers the body as the answer to the read of url with these parameters. */
  write(url: string, params: JsonRecord | undefined, responseBody: unknown): void {
    const copy = copyParams(params);
    this.urls.add(url);
    this.steps.push((view) =>
      view.put(withAccount({ key: requestKey(url, copy), method: 'get', url, ...(copy ? { params: copy } : {}), responseBody, updatedAt: view.now }, view.account)),
    );
  }

  /**
   * Writes the changes, inside the caller's transaction when there is one on the same database.
   * Chained on the library's promises, not natively awaited: inside a transaction the library
   * tracks every native await for a while, slowing every promise of the page meanwhile.
   */
  flush(db: LocalDatabase = localDb, now = Date.now()): Promise<void> {
    if (this.steps.length === 0) return Promise.resolve();
    const steps = this.steps;
    const urls = [...this.urls];
    this.steps = [];
    this.urls.clear();
    snapshotMemory.forget({ urls });
    return db
      .transaction('rw', db.apiSnapshots, () =>
        db.apiSnapshots
          .where('url')
          .anyOf(urls)
          .toArray()
          .then((stored) => {
            const view = new SnapshotView(now, this.account);
            for (const row of stored) view.rows.set(row.key, row);
            for (const step of steps) step(view);
            return db.apiSnapshots.bulkPut([...view.touched].map((key) => view.rows.get(key) as ApiSnapshot));
          }),
      )
      .then(() => undefined)
      .finally(() => snapshotMemory.forget({ urls }));
  }
}
