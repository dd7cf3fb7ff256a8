import { beforeEach, describe, expect, it, vi } from 'vitest';
import { MOVEMENT_ROW_PREFIX } from '../cashMovementRows';

// The store reads storage once, when its module loads: each case loads it afresh.
async function freshDrawer() {
  vi.resetModules();
  return (await import('../cashDrawer')).useCashDrawerStore;
}

const rowKeys = () => Object.keys(localStorage).filter((key) => key.startsWith(MOVEMENT_ROW_PREFIX)).sort();
const header = () => JSON.parse(localStorage.getItem('pos-cash-drawer') ?? 'null')?.state;
const seen = (drawer: Awaited<ReturnType<typeof freshDrawer>>) => drawer.getState().movements.map((m) => [m.type, m.amount, m.reason]);

beforeEach(() => localStorage.clear());

describe('cash movements kept one entry each', () => {
  it('a sale writes its own movement and the small header, never the earlier ones; a restart reads them back newest first', async () => {
    let drawer = await freshDrawer();
    drawer.getState().openDrawer(100);
    drawer.getState().recordCashSale(12.15, 'A-0001');
    drawer.getState().cashDrop(50, 'safe');
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    drawer.getState().recordCashSale(3.5, 'A-0002');
    const written = setItem.mock.calls.map(([key]) => key);
    setItem.mockRestore();
    expect(written.filter((key) => key.startsWith(MOVEMENT_ROW_PREFIX))).toEqual([MOVEMENT_ROW_PREFIX + drawer.getState().movements[0]!.id]);
    expect(written.filter((key) => !key.startsWith(MOVEMENT_ROW_PREFIX))).toEqual(['pos-cash-drawer']);
    expect(header()).toEqual({ openingFloat: 100, opened: true });

    drawer = await freshDrawer();
    expect(seen(drawer)).toEqual([['sale', 3.5, 'A-0002'], ['drop', 50, 'safe'], ['sale', 12.15, 'A-0001']]);
    expect(drawer.getState().expectedCash()).toBe(65.65);
    drawer.getState().paidIn(1);
    expect(seen(await freshDrawer())[0]).toEqual(['paid_in', 1, null]);
  });

  it('a new count drops every kept movement, and a list set in place keeps exactly its movements', async () => {
    let drawer = await freshDrawer();
    drawer.getState().recordCashSale(2, 'a');
    drawer.getState().recordCashSale(4, 'b');
    expect(rowKeys()).toHaveLength(2);
    drawer.getState().openDrawer(80);
    expect(rowKeys()).toEqual([]);
    drawer.getState().recordCashRefund(1.25, 'r');
    drawer.getState().paidOut(3, 'milk');
    const [, refund] = drawer.getState().movements;
    drawer.setState({ movements: [{ id: 'mv_set', type: 'drop', amount: 5, reason: null, at: '2026-12-17T09:00:00.000Z' }, refund!] });
    expect(rowKeys()).toHaveLength(2);
    drawer = await freshDrawer();
    expect(seen(drawer)).toEqual([['drop', 5, null], ['refund', 1.25, 'r']]);
    expect(drawer.getState().openingFloat).toBe(80);
  });

  it('moves the list an earlier version kept in the header into entries, in its order', async () => {
    const earlier = [
      { id: 'mv_2', type: 'sale', amount: 6.16, reason: 'local-2', at: '2026-12-17T10:00:00.000Z' },
      { id: 'mv_bad', type: 'sale', amount: 'much' },
      { id: 'mv_1', type: 'drop', amount: 20, reason: null, at: '2026-12-17T09:00:00.000Z' },
    ];
    localStorage.setItem('pos-cash-drawer', JSON.stringify({ state: { openingFloat: 50, opened: true, movements: earlier }, version: 0 }));
    let drawer = await freshDrawer();
    expect(seen(drawer)).toEqual([['sale', 6.16, 'local-2'], ['drop', 20, null]]);
    expect(rowKeys()).toEqual([`${MOVEMENT_ROW_PREFIX}mv_1`, `${MOVEMENT_ROW_PREFIX}mv_2`]);
    drawer.getState().recordCashSale(1, 'local-3');
    expect(header()).toEqual({ openingFloat: 50, opened: true });
    drawer = await freshDrawer();
    expect(seen(drawer)).toEqual([['sale', 1, 'local-3'], ['sale', 6.16, 'local-2'], ['drop', 20, null]]);
  });
});
