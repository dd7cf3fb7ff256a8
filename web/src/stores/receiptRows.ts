// The kept receipts in local storage, one entry each: a sale writes its own receipt, not the
// whole list, so its cost stays the same however many receipts are kept.
import { reportStorageRefused } from '@/api/storageHealth';
import { isRecord } from '@/lib/records';

export const RECEIPT_ROW_PREFIX = 'pos-receipts/';
/** Where an earlier version kept every receipt in one list. */
export const RECEIPTS_LIST_KEY = 'pos-receipts';

/** A stored receipt and its place in the order they were added (higher is newer). */
export interface ReceiptRow<R> {
  seq: number;
  receipt: R;
}

function storage(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null;
  }
}

function parse(text: string | null): unknown {
  if (text === null) return undefined;
  try {
    return JSON.parse(text) as unknown;
  } catch {
    return undefined;
  }
}

function write(store: Storage, key: string, value: unknown): boolean {
  try {
    store.setItem(key, JSON.stringify(value));
    return true;
  } catch (error) {
    // Kept in memory only: the operator is warned for as long as the page lives.
    reportStorageRefused(RECEIPTS_LIST_KEY, error);
    return false;
  }
}

/**
 * Every stored receipt, newest first, each passed through `clean` (a row that does not read, or
 * that `clean` refuses, is left out). A list kept by an earlier version is moved into rows first
 * and removed once every row is written.
 */
export function loadReceiptRows<R extends { id: string }>(clean: (stored: unknown) => R | null): Array<ReceiptRow<R>> {
  const store = storage();
  if (!store) return [];
  const rows: Array<ReceiptRow<R>> = [];
  for (let index = 0; index < store.length; index += 1) {
    const key = store.key(index);
    if (key === null || !key.startsWith(RECEIPT_ROW_PREFIX)) continue;
    const row = parse(store.getItem(key));
    const receipt = isRecord(row) && typeof row.seq === 'number' ? clean(row.receipt) : null;
    if (isRecord(row) && receipt) rows.push({ seq: row.seq as number, receipt });
  }
  const old = parse(store.getItem(RECEIPTS_LIST_KEY));
  const list = isRecord(old) && isRecord(old.state) && Array.isArray(old.state.receipts) ? old.state.receipts : undefined;
  if (old !== undefined || store.getItem(RECEIPTS_LIST_KEY) !== null) {
    const have = new Set(rows.map((row) => row.receipt.id));
    const base = rows.reduce((high, row) => Math.max(high, row.seq), 0);
    // The list was newest first: its last receipt gets the lowest place.
    const moved = (list ?? []).map(clean).filter((receipt): receipt is R => receipt !== null && !have.has(receipt.id));
    let written = true;
    moved.forEach((receipt, index) => {
      const row = { seq: base + moved.length - index, receipt };
      if (!saveReceiptRow(row)) written = false;
      rows.push(row);
    });
    if (written) {
      try {
        store.removeItem(RECEIPTS_LIST_KEY);
      } catch (error) {
        console.warn(`[stores] could not remove '${RECEIPTS_LIST_KEY}'`, error);
      }
    }
  }
  return rows.sort((a, b) => b.seq - a.seq);
}

export function saveReceiptRow<R extends { id: string }>(row: ReceiptRow<R>): boolean {
  const store = storage();
  return store ? write(store, RECEIPT_ROW_PREFIX + row.receipt.id, row) : false;
}

export function dropReceiptRows(ids: Iterable<string>): void {
  const store = storage();
  if (!store) return;
  for (const id of ids) {
    try {
      store.removeItem(RECEIPT_ROW_PREFIX + id);
    } catch (error) {
      console.warn(`[stores] could not remove receipt '${id}'`, error);
    }
  }
}
