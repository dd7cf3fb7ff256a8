// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { defaultSettings } from '@/stores/settings';
import { computeCashTender } from '../amounts';
import type { SaleFigures } from '@/stores/cart/salePricing';
import { chargeSale, HELD_ON_TILL, type ChargeDeps, type SaleSnapshot } from '../chargeSale';
import type { PaymentMethodId } from '@/stores/cart/orderPayload';
import type { PrintOutcome } from '../drawer';
import { line } from './fixtures';

const refused = (status: number, message: string) => ({ status, code: 'UNKNOWN', message, cause: undefined });

const amountsOf = (total: number): SaleFigures => ({
  lineAmounts: [total], subtotal: total, discount: 0, tax: 0, taxPercent: null, taxLabel: 'Tax', tip: 0, total,
});

function sale(method: PaymentMethodId, over: Partial<SaleSnapshot> = {}): SaleSnapshot {
  const amounts = amountsOf(12.34);
  return {
    localOrderId: 'local-abc',
    lines: [line({ productId: 1, name: 'Espresso', unitPrice: 6.17, quantity: 2 })],
    amounts,
    method,
    tender: computeCashTender(method === 'cash' ? '20' : '', amounts.total),
    payload: { location_id: 1, type: 'takeaway', payment_method: method, notes: '', items: [] },
    serverOrderId: null,
    customerId: null,
    printer: defaultSettings().printer,
    business: { name: 'Harbour Lane', address: '', phone: '' },
    receiptFooter: '',
    cashDrawerEnabled: true,
    ...over,
  };
}

function fakes(over: Partial<ChargeDeps> = {}) {
  const deps: ChargeDeps = {
    createOrder: vi.fn(() => Promise.resolve({ id: 41, orderId: 41 })),
    chargeOrder: vi.fn(() => Promise.resolve({ status: 'paid' })),
    earnLoyaltyPoints: vi.fn(() => Promise.resolve({})),
    enqueueCashOrder: vi.fn(() => Promise.resolve()),
    recordCashSale: vi.fn(),
    addReceipt: vi.fn(),
    keepServerOrder: vi.fn(),
    noteChargeSent: vi.fn(),
    newOrder: vi.fn(),
    printSaleReceipt: vi.fn((): Promise<PrintOutcome> => Promise.resolve({ kind: 'ok' })),
    openDrawerFromSettings: vi.fn((): Promise<PrintOutcome> => Promise.resolve({ kind: 'ok' })),
    notify: { warning: vi.fn(), success: vi.fn() },
    navigate: vi.fn(),
    now: () => new Date('2026-12-16T12:00:00.000Z'),
    ...over,
  };
  return deps;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('charging a sale', () => {
  it('creates the order, charges the Total, records the cash, the receipt and a new cart, prints and opens the receipt', async () => {
    const deps = fakes();
    await chargeSale(sale('cash'), deps);
    expect(deps.createOrder).toHaveBeenCalledWith(sale('cash').payload);
    expect(deps.chargeOrder).toHaveBeenCalledWith(41, { payment_method: 'cash', amount_paid: 12.34 });
    expect(deps.recordCashSale).toHaveBeenCalledWith(12.34, 'local-abc');
    // Recorded online: the record goes under the back office's order id, with what was tendered.
    expect(deps.addReceipt).toHaveBeenCalledWith({
      id: 'receipt-local-abc', orderId: '41', localOrderId: 'local-abc', serverOrderId: '41', total: 12.34, printedAt: '2026-12-16T12:00:00.000Z',
      subtotal: 12.34, discountAmount: 0, taxAmount: 0, taxLabel: 'Tax', tipAmount: 0,
      items: [{ name: 'Espresso', qty: 2, price: 6.17 }],
      payments: [{ id: 'payment-local-abc', method: 'cash', amount: 12.34, tendered: 20, change: 7.66, createdAt: '2026-12-16T12:00:00.000Z' }],
    });
    expect(deps.newOrder).toHaveBeenCalledOnce();
    expect(deps.printSaleReceipt).toHaveBeenCalledWith(expect.objectContaining({
      paymentMethod: 'cash', amountPaid: 20, changeDue: 7.66, total: 12.34, orderNumber: '41', kickDrawer: true, discountAmount: 0,
    }));
    expect(deps.navigate).toHaveBeenCalledWith('/receipt');
    expect(deps.enqueueCashOrder).not.toHaveBeenCalled();
  });

  it.each([
    ['the number the back office gave the order', { orderNumber: 'A-0041' }, 'A-0041'],
    ['its id when it gave no number', {}, '41'],
  ])('prints and records an online sale under %s', async (_case, reply, number) => {
    const deps = fakes({ chargeOrder: vi.fn(() => Promise.resolve({ status: 'paid', ...reply })) });
    await chargeSale(sale('card'), deps);
    expect(vi.mocked(deps.addReceipt).mock.calls[0]?.[0]).toMatchObject({ orderId: number, localOrderId: 'local-abc' });
    expect(deps.printSaleReceipt).toHaveBeenCalledWith(expect.objectContaining({ orderNumber: number }));
  });

  it('prints the settings\' address, phone, footer and the cashier', async () => {
    const deps = fakes();
    await chargeSale(sale('card', { business: { name: 'Cafe', address: '1 Quay', phone: '555', }, receiptFooter: 'See you', cashierName: 'Ana' }), deps);
    expect(deps.printSaleReceipt).toHaveBeenCalledWith(expect.objectContaining({
      businessName: 'Cafe', businessAddress: '1 Quay', businessPhone: '555', footerMessage: 'See you', cashierName: 'Ana',
    }));
  });

  it.each([
    ['card', 'card'],
    ['qr', 'other'],
  ] as const)('records a %s sale with the receipt method %s and no drawer', async (method, receiptMethod) => {
    const deps = fakes();
    await chargeSale(sale(method), deps);
    expect(deps.recordCashSale).not.toHaveBeenCalled();
    expect(vi.mocked(deps.addReceipt).mock.calls[0]?.[0].payments?.[0]?.method).toBe(receiptMethod);
    expect(deps.printSaleReceipt).toHaveBeenCalledWith(expect.objectContaining({ amountPaid: 12.34, changeDue: 0, kickDrawer: false }));
  });

  it('charges a resumed server order without creating one', async () => {
    const deps = fakes();
    await chargeSale(sale('card', { serverOrderId: 17 }), deps);
    expect(deps.createOrder).not.toHaveBeenCalled();
    expect(deps.chargeOrder).toHaveBeenCalledWith(17, { payment_method: 'card', amount_paid: 12.34 });
  });

  it.each([
    ['a refused card create', 'card', { createOrder: () => Promise.reject(refused(422, 'no')) }, null],
    ['a create reply without a usable id', 'qr', { createOrder: () => Promise.resolve({ id: 0 }) }, null],
    ['a refused charge of a resumed cash order', 'cash', { chargeOrder: () => Promise.reject(refused(409, 'paid')) }, 17],
    ['an amount the back office refused for the order it holds', 'card',
      { chargeOrder: () => Promise.reject(refused(422, 'amount_paid 12.34 is less than the total 23.10')) }, 17,
      'The back office did not take 12.34 for this order: amount_paid 12.34 is less than the total 23.10'],
  ] as const)('stops on %s: nothing recorded, nothing queued, the cart kept', async (_name, method, over, serverOrderId, told: string = 'Payment failed. Please try again.') => {
    const deps = fakes(over);
    await expect(chargeSale(sale(method, { serverOrderId }), deps)).rejects.toThrow(told);
    for (const call of [deps.enqueueCashOrder, deps.recordCashSale, deps.addReceipt, deps.newOrder, deps.printSaleReceipt, deps.navigate]) {
      expect(call).not.toHaveBeenCalled();
    }
  });

  it('remembers an order the server created when its card payment is refused, so trying again charges it', async () => {
    const deps = fakes({ chargeOrder: vi.fn(() => Promise.reject(refused(503, 'restarting'))) });
    await expect(chargeSale(sale('card'), deps)).rejects.toThrow('Payment failed');
    expect(deps.keepServerOrder).toHaveBeenCalledWith(41);
  });

  it('does not remember a local placeholder the offline layer answered with', async () => {
    const deps = fakes({ createOrder: () => Promise.resolve({ id: 1765886400123, pendingSync: true }) });
    await chargeSale(sale('card'), deps);
    expect(deps.keepServerOrder).not.toHaveBeenCalled();
    expect(deps.chargeOrder).toHaveBeenCalledWith(1765886400123, { payment_method: 'card', amount_paid: 12.34 });
    // Held by the offline layer, the sale has no back-office number yet: it keeps its local id.
    expect(vi.mocked(deps.addReceipt).mock.calls[0]?.[0]).toMatchObject({ orderId: 'local-abc' });
    expect(vi.mocked(deps.addReceipt).mock.calls[0]?.[0]).not.toHaveProperty('serverOrderId');
  });

  it('never puts a sale whose create the offline layer queued into the offline order queue as well', async () => {
    const deps = fakes({
      createOrder: () => Promise.resolve({ id: 1765886400123, pendingSync: true }),
      chargeOrder: vi.fn(() => Promise.reject(refused(0, 'local database failed'))),
    });
    await expect(chargeSale(sale('cash'), deps)).rejects.toThrow('Payment failed');
    expect(deps.enqueueCashOrder).not.toHaveBeenCalled();
    expect(deps.recordCashSale).not.toHaveBeenCalled();
  });

  it('reports nothing saved when the offline order queue cannot keep the sale', async () => {
    const deps = fakes({
      createOrder: () => Promise.reject(refused(503, 'restarting')),
      enqueueCashOrder: vi.fn(() => Promise.reject(new Error('QuotaExceededError'))),
    });
    await expect(chargeSale(sale('cash'), deps)).rejects.toThrow('Payment failed');
    expect(deps.recordCashSale).not.toHaveBeenCalled();
    expect(deps.addReceipt).not.toHaveBeenCalled();
    expect(deps.notify.warning).not.toHaveBeenCalled();
  });

  it('queues a cash sale whose order the server refused, with its payment, and finishes the sale', async () => {
    const deps = fakes({ createOrder: () => Promise.reject(refused(503, 'restarting')) });
    await chargeSale(sale('cash'), deps);
    expect(deps.enqueueCashOrder).toHaveBeenCalledWith(sale('cash').payload, 12.34, null);
    expect(deps.recordCashSale).toHaveBeenCalledWith(12.34, 'local-abc');
    expect(deps.notify.warning).toHaveBeenCalledWith('Cash order saved offline. It will sync when connection returns.');
    // Queued offline, the sale has only its local id.
    expect(vi.mocked(deps.addReceipt).mock.calls[0]?.[0]).toMatchObject({ orderId: 'local-abc' });
    expect(vi.mocked(deps.addReceipt).mock.calls[0]?.[0]).not.toHaveProperty('serverOrderId');
    expect(deps.printSaleReceipt).toHaveBeenCalledWith(expect.objectContaining({ orderNumber: 'local-abc' }));
    expect(deps.earnLoyaltyPoints).not.toHaveBeenCalled();
    expect(deps.navigate).toHaveBeenCalledWith('/receipt');
  });

  it('queues only the payment when the order was created and its cash payment refused', async () => {
    const deps = fakes({ chargeOrder: () => Promise.reject(refused(500, 'boom')) });
    await chargeSale(sale('cash'), deps);
    expect(deps.enqueueCashOrder).toHaveBeenCalledWith(sale('cash').payload, 12.34, 41);
    expect(deps.newOrder).toHaveBeenCalled();
  });

  it.each([
    ['refused with an answer', refused(409, 'paid'), [41, null]],
    ['with no answer', refused(0, 'Unable to reach the server.'), [41]],
  ])('forgets the payment it kept once it is %s, and only then', async (_, failure, noted) => {
    const deps = fakes({ chargeOrder: () => Promise.reject(failure) });
    await chargeSale(sale('card'), deps).catch(() => undefined);
    expect(vi.mocked(deps.noteChargeSent).mock.calls.map(([charge]) => charge?.orderId ?? null)).toEqual(noted);
  });

  it.each(['cash', 'card', 'qr'] as const)('keeps the created order of a %s sale, and the payment, before the payment is sent', async (method) => {
    const order: string[] = [];
    const deps = fakes({
      keepServerOrder: vi.fn((id: number) => void order.push(`kept ${id}`)),
      noteChargeSent: vi.fn((charge) => void order.push(`noted ${charge.orderId} ${charge.method} ${charge.amounts.total}`)),
      chargeOrder: vi.fn(() => {
        order.push('charged');
        return new Promise<never>(() => {});
      }),
    });
    void chargeSale(sale(method), deps);
    await vi.waitFor(() => expect(order).toEqual(['kept 41', `noted 41 ${method} 12.34`, 'charged']));
  });

  it('tells the cashier a sale whose payment the back office has not answered is kept on the till', async () => {
    const deps = fakes({ chargeOrder: () => Promise.resolve({ id: 1765886400999, pendingSync: true }) });
    await chargeSale(sale('card'), deps);
    expect(deps.notify.warning).toHaveBeenCalledWith(HELD_ON_TILL);
    expect(vi.mocked(deps.addReceipt).mock.calls[0]?.[0]).toMatchObject({ orderId: 'local-abc' });
  });

  it.each([
    ['a known customer', 5, 12.34, 12],
    ['no customer', null, 12.34, 0],
    ['customer 0', 0, 12.34, 0],
    ['a Total below one', 5, 0.99, 0],
  ])('earns points for %s', async (_name, customerId, total, points) => {
    const deps = fakes();
    await chargeSale(sale('card', { customerId, amounts: amountsOf(total) }), deps);
    await settle();
    if (points === 0) expect(deps.earnLoyaltyPoints).not.toHaveBeenCalled();
    else {
      expect(deps.earnLoyaltyPoints).toHaveBeenCalledWith({ customer_id: customerId, points, order_id: 41 });
      expect(deps.notify.success).toHaveBeenCalledWith(`+${points} loyalty points earned`);
    }
  });

  it('says nothing when earning points fails', async () => {
    const deps = fakes({ earnLoyaltyPoints: () => Promise.reject(refused(404, 'gone')) });
    await chargeSale(sale('card', { customerId: 5 }), deps);
    await settle();
    expect(deps.notify.success).not.toHaveBeenCalled();
    expect(deps.navigate).toHaveBeenCalledWith('/receipt');
  });

  it.each([
    ['a failed print of a cash sale opens the drawer separately', 'cash', { kind: 'print_failed', error: 'offline printer' }, { kind: 'ok' },
      ['Receipt not printed: offline printer'], true],
    ['and says so when that drawer fails', 'cash', { kind: 'print_failed', error: 'jam' }, { kind: 'drawer_failed', error: 'no drawer' },
      ['Receipt not printed: jam', 'Cash drawer did not open: no drawer'], true],
    ['a failed print of a card sale leaves the drawer shut', 'card', { kind: 'print_failed', error: 'jam' }, { kind: 'ok' },
      ['Receipt not printed: jam'], false],
    ['a drawer that failed after the print', 'cash', { kind: 'drawer_failed', error: 'stuck' }, { kind: 'ok' },
      ['Cash drawer did not open: stuck'], false],
  ] as const)('warns: %s', async (_name, method, printed, drawer, warnings, drawerCalled) => {
    const deps = fakes({
      printSaleReceipt: () => Promise.resolve(printed),
      openDrawerFromSettings: vi.fn(() => Promise.resolve(drawer)),
    });
    await chargeSale(sale(method), deps);
    expect(vi.mocked(deps.notify.warning).mock.calls.map(([text]) => text)).toEqual(warnings);
    expect(vi.mocked(deps.openDrawerFromSettings).mock.calls.length > 0).toBe(drawerCalled);
    expect(deps.navigate).toHaveBeenCalledWith('/receipt');
  });

  it('kicks the drawer only with the drawer feature and the printer kick on', async () => {
    for (const [enabled, kick, expected] of [[false, true, false], [true, false, false], [true, true, true]] as const) {
      const deps = fakes();
      await chargeSale(sale('cash', { cashDrawerEnabled: enabled, printer: { ...defaultSettings().printer, cashDrawerKick: kick } }), deps);
      expect(deps.printSaleReceipt).toHaveBeenCalledWith(expect.objectContaining({ kickDrawer: expected }));
    }
  });
});

describe('a sale already recorded', () => {
  const broken = () => {
    throw new Error('damaged line');
  };
  it.each([
    ['the receipt record', { addReceipt: broken }, 'Receipt not saved: damaged line'],
    ['the new cart', { newOrder: broken }, 'Cart not cleared: damaged line'],
    ['the printer', { printSaleReceipt: () => Promise.reject(new Error('damaged line')) }, 'Receipt not printed: damaged line'],
  ] as const)('is never reported failed when %s throws: a warning of its own', async (_step, over, warning) => {
    const deps = fakes(over as Partial<ChargeDeps>);
    await expect(chargeSale(sale('card'), deps)).resolves.toBeUndefined();
    expect(deps.notify.warning).toHaveBeenCalledWith(warning);
    expect(deps.chargeOrder).toHaveBeenCalledTimes(1);
    expect(deps.navigate).toHaveBeenCalledWith('/receipt');
  });
});
