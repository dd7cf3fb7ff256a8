// The drawer's movements in local storage, one entry each: a cash sale writes its own movement,
// not the day's whole list, so it costs the same at the first sale and the five hundredth.
import { reportStorageRefused } from '@/api/storageHealth';
import { isRecord } from '@/lib/records';
import { localStorageOrNull } from './persist';

export const MOVEMENT_ROW_PREFIX = 'pos-cash-drawer/';

/** What a kept movement needs to count in the drawer. */
interface Movement {
  id: string;
  type: string;
  amount: number;
  at: string;
}

export function isStoredMovement(value: unknown): value is Movement {
  return isRecord(value) && typeof value.id === 'string' && typeof value.type === 'string' && typeof value.amount === 'number' && typeof value.at === 'string';
}

// The place of the newest kept movement: a later one is kept above it.
let top = 0;

/** Every kept movement, newest first (an entry that does not read is left out). */
export function loadMovementRows<M extends Movement>(): M[] {
  const store = localStorageOrNull();
  if (!store) return [];
  const rows: Array<{ seq: number; movement: M }> = [];
  for (let index = 0; index < store.length; index += 1) {
    const key = store.key(index);
    if (key === null || !key.startsWith(MOVEMENT_ROW_PREFIX)) continue;
    try {
      const row: unknown = JSON.parse(store.getItem(key) ?? 'null');
      if (isRecord(row) && typeof row.seq === 'number' && isStoredMovement(row.movement)) rows.push({ seq: row.seq, movement: row.movement as M });
    } catch {
      // Left out, as a row that does not read.
    }
  }
  top = rows.reduce((high, row) => Math.max(high, row.seq), top);
  return rows.sort((a, b) => b.seq - a.seq).map((row) => row.movement);
}

/** Keeps the movements of `now` (newest first) that `before` lacked, and drops those it no longer holds. */
export function syncMovementRows(now: readonly Movement[], before: readonly Movement[]): void {
  const store = localStorageOrNull();
  if (!store) return;
  const had = new Set(before.map((movement) => movement.id));
  const has = new Set(now.map((movement) => movement.id));
  for (let index = now.length - 1; index >= 0; index -= 1) {
    const movement = now[index];
    if (movement === undefined || had.has(movement.id)) continue;
    try {
      top += 1;
      store.setItem(MOVEMENT_ROW_PREFIX + movement.id, JSON.stringify({ seq: top, movement }));
    } catch (error) {
      // Kept in memory only: the operator is warned for as long as the page lives.
      reportStorageRefused(MOVEMENT_ROW_PREFIX.slice(0, -1), error);
    }
  }
  for (const movement of before) {
    if (has.has(movement.id)) continue;
    try {
      store.removeItem(MOVEMENT_ROW_PREFIX + movement.id);
    } catch (error) {
      console.warn(`[stores] could not remove cash movement '${movement.id}'`, error);
    }
  }
}
