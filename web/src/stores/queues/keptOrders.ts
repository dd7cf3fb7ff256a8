import Dexie, { type EntityTable } from 'dexie';
import { reportStorageRefused } from '@/api/storageHealth';
import type { OfflineOrderEntry } from './offlineQueue';

/**
 * The offline order queue's entries kept in IndexedDB beside local storage: local storage alone
 * may refuse a write when the browser's storage is full, and a cash sale already in the drawer
 * must outlive a restart. An entry is kept here, with a flushed commit, before the sale is
 * reported as saved offline; later changes follow it here, in the order they were made.
 */
class KeptOrdersDatabase extends Dexie {
  entries!: EntityTable<OfflineOrderEntry, 'id'>;

  constructor() {
    super('zorvu-pos-offline-orders', { chromeTransactionDurability: 'strict' });
    this.version(1).stores({ entries: 'id' });
  }
}

export const keptOrders = new KeptOrdersDatabase();

/** Keeps a new entry; fails when the database refuses it. */
export async function keepNewEntry(entry: OfflineOrderEntry): Promise<void> {
  try {
    await keptOrders.entries.put(entry);
  } catch (error) {
    reportStorageRefused('pos-offline-queue', error);
    throw error;
  }
}

let chain: Promise<void> = Promise.resolve();
/** Entries this page took out of the queue (sent, or dropped): a kept copy of one is never put back. */
const removedHere = new Set<string>();

export function removedByThisPage(id: string): boolean {
  return removedHere.has(id);
}

/** Brings the kept entries in line with the queue after a change (written in order of changes). */
export function followQueue(before: OfflineOrderEntry[], after: OfflineOrderEntry[]): void {
  const changed = after.filter((entry) => !before.includes(entry));
  const gone = before.filter((entry) => !after.some((other) => other.id === entry.id)).map((entry) => entry.id);
  if (changed.length === 0 && gone.length === 0) return;
  for (const id of gone) removedHere.add(id);
  chain = chain.then(async () => {
    try {
      await keptOrders.transaction('rw', keptOrders.entries, async () => {
        if (gone.length > 0) await keptOrders.entries.bulkDelete(gone);
        if (changed.length > 0) await keptOrders.entries.bulkPut(changed);
      });
    } catch (error) {
      reportStorageRefused('pos-offline-queue', error);
    }
  });
}

/** Waits for the changes made so far to be written (tests, and the restore at start-up). */
export function keptSettled(): Promise<void> {
  return chain;
}

export async function keptEntries(): Promise<OfflineOrderEntry[]> {
  return keptOrders.entries.toArray();
}
