import { beforeEach, describe, expect, it } from 'vitest';
import { useCashDrawerStore } from '../cashDrawer';
import { useGiftCardStore } from '../giftCards';
import { useHeldOrdersStore } from '../heldOrders';
import { useReceiptsStore } from '../receipts';

beforeEach(() => {
  localStorage.clear();
  useReceiptsStore.setState({ receipts: [] });
  useGiftCardStore.setState({ cards: [] });
  useHeldOrdersStore.setState({ orders: [] });
  useCashDrawerStore.getState().openDrawer(0);
});

describe('receipts', () => {
  it('cleans a receipt and puts it first', () => {
    const store = useReceiptsStore.getState();
    store.add({ id: ' r1 ', orderId: 'local-1', total: 5, printedAt: 'x', items: [], payments: [] });
    store.add({
      id: 'r2', orderId: ' local-2 ', total: -3, printedAt: 'y', customerName: '  ', note: 'kept',
      items: [{ name: ' Tea ', qty: 2.5, price: -1 }, { name: 'Cake', qty: -1, price: 2 }],
      payments: [{ id: ' p ', method: 'cash', amount: Number.NaN, createdAt: 'z' }, { id: 'q', method: 'card', amount: 2, tipAmount: -1, createdAt: 'z' }],
    });
    const [newest, oldest] = useReceiptsStore.getState().receipts;
    expect(oldest?.id).toBe('r1');
    expect(newest).toEqual({
      id: 'r2', orderId: 'local-2', total: 0, printedAt: 'y', note: 'kept',
      items: [{ name: 'Tea', qty: 2.5, price: 0 }, { name: 'Cake', qty: 0, price: 2 }],
      payments: [{ id: 'p', method: 'cash', amount: 0, createdAt: 'z' }, { id: 'q', method: 'card', amount: 2, tipAmount: 0, createdAt: 'z' }],
    });
    expect(useReceiptsStore.getState().byOrder('local-2')?.id).toBe('r2');
    expect(useReceiptsStore.getState().byOrder(' local-2')).toBeUndefined();
  });

  it.each([[{ id: 'r', orderId: '' }], [{ id: '  ', orderId: 'o' }]])('drops %j', (receipt) => {
    useReceiptsStore.getState().add({ ...receipt, total: 1, printedAt: '', items: [], payments: [] });
    expect(useReceiptsStore.getState().receipts).toEqual([]);
  });

  it('marks a receipt e-mailed', () => {
    useReceiptsStore.getState().add({ id: 'r1', orderId: 'o', total: 1, printedAt: '', items: [], payments: [] });
    useReceiptsStore.getState().markEmailed('r1');
    expect(useReceiptsStore.getState().receipts[0]?.emailed).toBe(true);
  });
});

describe('gift cards', () => {
  const cards = () => useGiftCardStore.getState();

  it('issues a card in cents with a gc_ id', () => {
    const card = cards().issue({ code: 'GC1', balance: 25.004, customerName: 'Ann' });
    expect(card).toMatchObject({ code: 'GC1', balance: 25, active: true, customerName: 'Ann' });
    expect(card.id).toMatch(/^gc_[0-9a-z]{8}$/);
  });

  it.each([
    [{ code: 'GC1', balance: 0 }, 'Gift card amount must be greater than zero'],
    [{ code: 'GC1', balance: 10 }, 'Gift card code already exists'],
    [{ code: 'NEW', balance: Number.NaN }, 'Gift card amount must be greater than zero'],
  ])('refuses to issue %j', (input, message) => {
    cards().issue({ code: 'GC1', balance: 25 });
    expect(() => cards().issue(input)).toThrow(message);
  });

  it('checks the amount before the code', () => {
    cards().issue({ code: 'GC1', balance: 25 });
    expect(() => cards().issue({ code: 'GC1', balance: 0 })).toThrow('Gift card amount must be greater than zero');
  });

  it.each([
    ['GC1', 30, { ok: false, error: 'Insufficient balance' }],
    ['GC1', 10, { ok: true, remaining: 15 }],
    ['GC1', 25, { ok: true, remaining: 0 }],
    ['GC1', 0, { ok: false, error: 'Redeem amount must be greater than zero' }],
    ['NOPE', 5, { ok: false, error: 'Card not found' }],
    ['OFF', 5, { ok: false, error: 'Card is inactive' }],
  ])('redeem(%s, %s)', (code, amount, result) => {
    cards().issue({ code: 'GC1', balance: 25 });
    cards().setCards([...cards().cards, { id: 'x', code: 'OFF', balance: 50, issuedAt: '', active: false }]);
    expect(cards().redeem(code, amount)).toEqual(result);
  });

  it('keeps balances in cents so sums of small redemptions never strand a fraction', () => {
    cards().issue({ code: 'GC1', balance: 0.3 });
    expect(cards().redeem('GC1', 0.1)).toEqual({ ok: true, remaining: 0.2 });
    expect(cards().redeem('GC1', 0.2)).toEqual({ ok: true, remaining: 0 });
    cards().setCards([{ id: 's', code: 'S', balance: 10.000000001, issuedAt: '', active: true }]);
    expect(cards().findByCode('S')?.balance).toBe(10);
    expect(cards().redeem('S', 10)).toEqual({ ok: true, remaining: 0 });
  });
});

describe('held orders', () => {
  const held = () => useHeldOrdersStore.getState();

  it('cleans and holds an order first', () => {
    held().hold({ label: 'first', items: [] });
    const order = held().hold({
      label: '  Table 4 ', tableNumber: ' ', note: ' no ice ',
      items: [{ id: ' 1 ', name: ' Tea ', price: -2, quantity: 0.4, notes: 'hot' }],
    });
    expect(order).toMatchObject({ label: 'Table 4', note: 'no ice', items: [{ id: '1', name: 'Tea', price: 0, quantity: 0, notes: 'hot' }] });
    expect(order).not.toHaveProperty('tableNumber');
    expect(order?.id).toMatch(/^held_[0-9a-z]{8}$/);
    expect(held().orders[0]).toBe(order);
  });

  it('holds nothing for a blank label, releases once', () => {
    expect(held().hold({ label: '   ', items: [] })).toBeUndefined();
    const order = held().hold({ label: 'A', items: [] });
    expect(held().release('nope')).toBeUndefined();
    expect(held().orders).toHaveLength(1);
    expect(held().release(order!.id)).toEqual(order);
    expect(held().orders).toEqual([]);
  });
});

describe('cash drawer', () => {
  const drawer = () => useCashDrawerStore.getState();

  it('adds up the expected cash', () => {
    drawer().openDrawer(100);
    drawer().recordCashSale(20, 'local-1');
    drawer().cashDrop(50, null);
    drawer().paidIn(5, 'float top-up');
    drawer().recordCashRefund(3, 'local-1');
    drawer().paidOut(-7, 'bad amount');
    expect(drawer().expectedCash()).toBe(72);
    expect(drawer().movements.map((m) => m.type)).toEqual(['paid_out', 'refund', 'paid_in', 'drop', 'sale']);
    expect(drawer().movements[0]?.id).toMatch(/^mv_[0-9a-z]{8}$/);
  });

  it('keeps the expected cash in whole cents', () => {
    // Plain adding gives 49.699999999999996.
    drawer().openDrawer(50);
    drawer().cashDrop(0.2, null);
    drawer().cashDrop(0.1, null);
    expect(drawer().expectedCash()).toBe(49.7);
  });

  it("enters a sale's cash once per sale key, and another sale's beside it", () => {
    drawer().openDrawer(10);
    drawer().recordCashSaleOnce(6.16, 'local-a');
    drawer().recordCashSaleOnce(6.16, 'local-a');
    drawer().recordCashRefund(6.16, 'local-b');
    drawer().recordCashSaleOnce(6.16, 'local-b');
    expect(drawer().expectedCash()).toBe(16.16);
  });

  it('starts a new count with a new float', () => {
    drawer().recordCashSale(20, 'x');
    drawer().openDrawer(-5);
    expect(drawer()).toMatchObject({ openingFloat: 0, opened: true, movements: [] });
    drawer().closeDrawer();
    expect(drawer().opened).toBe(false);
  });
});
