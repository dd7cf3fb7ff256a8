import Dexie from 'dexie';
import { LOCAL_DB_NAME } from './db';
import type { ApiSnapshot } from './types';

/** How many remembered answers are kept in memory, the most recently used ones. */
export const MEMORY_LIMIT = 32;
const READ_KEYS_LIMIT = 4 * MEMORY_LIMIT;

// Stored key (the account's prefix and the request key) -> the row as read from the database.
const kept = new Map<string, ApiSnapshot>();
// The stored keys lately read from the database, the most recent last: a row is kept from its second read on.
const readBefore = new Set<string>();
let generation = 0;

/**
 * The answers last read from the database, kept in front of it. Only rows read back from the
 * database are kept; every write to the remembered reads forgets what it may change before it
 * starts and again once it is done, so that a read which raced it cannot keep the older answer.
 * Each answer is handed out as a copy, as the database hands out its own. A row is kept from
 * its second read on: keeping it costs a copy of the whole answer, which a row read only once
 * (the first read after start-up among them) would pay for nothing.
 */
export const snapshotMemory = {
  /** Taken before reading the database: remember() keeps the row only if nothing was written since. */
  mark(): number {
    return generation;
  },

  recall(key: string): ApiSnapshot | undefined {
    const row = kept.get(key);
    if (!row) return undefined;
    kept.delete(key);
    kept.set(key, row);
    return { ...row, responseBody: structuredClone(row.responseBody) };
  },

  remember(key: string, row: ApiSnapshot | undefined, mark: number): void {
    if (!row || mark !== generation) return;
    const again = readBefore.delete(key);
    readBefore.add(key);
    if (readBefore.size > READ_KEYS_LIMIT) readBefore.delete(readBefore.values().next().value as string);
    if (!again) return;
    kept.delete(key);
    kept.set(key, { ...row, responseBody: structuredClone(row.responseBody) });
    if (kept.size > MEMORY_LIMIT) kept.delete(kept.keys().next().value as string);
  },

  /** Forgets the rows of these stored keys, or of these urls. */
  forget(change: { keys?: Iterable<string>; urls?: Iterable<string> }): void {
    generation += 1;
    for (const key of change.keys ?? []) kept.delete(key);
    const urls = new Set(change.urls ?? []);
    if (urls.size > 0) for (const [key, row] of kept) if (urls.has(row.url)) kept.delete(key);
  },

  forgetAll(): void {
    generation += 1;
    kept.clear();
    readBefore.clear();
  },
};

// A write from another page of this origin (or a table cleared) reaches this page as a change
// event of the database library: what this page keeps may be out of date.
const SNAPSHOTS_PART = `idb://${LOCAL_DB_NAME}/apiSnapshots/`;
Dexie.on('storagemutated', (parts) => {
  if ('all' in parts || Object.keys(parts).some((part) => part.startsWith(SNAPSHOTS_PART))) snapshotMemory.forgetAll();
});
