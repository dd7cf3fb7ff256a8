import { beforeEach, describe, expect, it, vi } from 'vitest';
import { RECEIPT_ROW_PREFIX, RECEIPTS_LIST_KEY } from '../receiptRows';

// The store reads storage once, when its module loads: each case loads it afresh.
async function freshStore() {
  vi.resetModules();
  return (await import('../receipts')).useReceiptsStore;
}

const receipt = (id: string, printedAt = new Date().toISOString()) => ({ id, orderId: `o-${id}`, total: 1, printedAt, items: [], payments: [] });
const rowKeys = () => Object.keys(localStorage).filter((key) => key.startsWith(RECEIPT_ROW_PREFIX)).sort();

beforeEach(() => localStorage.clear());

describe('receipts kept one row each', () => {
  it('a sale writes its own row, leaves the others as they were, and a restart reads them back newest first', async () => {
    let store = await freshStore();
    store.getState().add(receipt('r1'));
    const first = localStorage.getItem(`${RECEIPT_ROW_PREFIX}r1`);
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    store.getState().add(receipt('r2'));
    expect(setItem.mock.calls.map(([key]) => key)).toEqual([`${RECEIPT_ROW_PREFIX}r2`]);
    setItem.mockRestore();
    expect(localStorage.getItem(`${RECEIPT_ROW_PREFIX}r1`)).toBe(first);
    store.getState().markEmailed('r1');

    store = await freshStore();
    expect(store.getState().receipts.map((r) => [r.id, r.emailed])).toEqual([
      ['r2', undefined],
      ['r1', true],
    ]);
    store.getState().add(receipt('r3'));
    expect((await freshStore()).getState().receipts.map((r) => r.id)).toEqual(['r3', 'r2', 'r1']);
  });

  it('moves the list an earlier version kept into rows, in its order, and removes the list', async () => {
    const old = [receipt('new'), { id: ' ', orderId: 'x' }, receipt('mid'), receipt('old')];
    localStorage.setItem(RECEIPTS_LIST_KEY, JSON.stringify({ state: { receipts: old }, version: 0 }));
    const store = await freshStore();
    expect(store.getState().receipts.map((r) => r.id)).toEqual(['new', 'mid', 'old']);
    expect(localStorage.getItem(RECEIPTS_LIST_KEY)).toBeNull();
    expect(rowKeys()).toEqual(['mid', 'new', 'old'].map((id) => RECEIPT_ROW_PREFIX + id));
    store.getState().add(receipt('next'));
    expect((await freshStore()).getState().receipts.map((r) => r.id)).toEqual(['next', 'new', 'mid', 'old']);
  });

  it('keeps the bounds in storage too: a receipt past two weeks leaves it at start-up, and the same receipt twice is one row', async () => {
    const store = await freshStore();
    store.getState().add(receipt('stale', new Date(Date.now() - 15 * 24 * 60 * 60 * 1000).toISOString()));
    store.getState().add(receipt('fresh'));
    store.getState().add({ ...receipt('fresh'), total: 2 });
    expect(store.getState().receipts.map((r) => [r.id, r.total])).toEqual([['fresh', 2]]);
    expect(rowKeys()).toEqual([`${RECEIPT_ROW_PREFIX}fresh`]);
    localStorage.setItem(`${RECEIPT_ROW_PREFIX}stale`, JSON.stringify({ seq: 0, receipt: receipt('stale', '2020-01-01T00:00:00Z') }));
    localStorage.setItem(`${RECEIPT_ROW_PREFIX}garbled`, '{not json');
    expect((await freshStore()).getState().receipts.map((r) => r.id)).toEqual(['fresh']);
    expect(rowKeys()).toEqual([`${RECEIPT_ROW_PREFIX}fresh`, `${RECEIPT_ROW_PREFIX}garbled`]);
  });
});
