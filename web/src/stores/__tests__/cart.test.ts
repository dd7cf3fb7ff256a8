import { beforeEach, describe, expect, it } from 'vitest';
import { comboToCartProduct, toCartProduct, type CartProduct } from '../cart/cartProduct';
import { useCartStore } from '../cart/cartStore';
import { roundMoney, moneyCovers } from '../money';

const cart = () => useCartStore.getState();
const product = (over: Partial<CartProduct> = {}): CartProduct => ({
  id: 12, productId: 12, name: 'Latte', unitPrice: 4.5, price: 4.5, ...over,
});
const mod = (id: number, priceDelta = 0) => ({ id, name: `m${id}`, priceDelta });

beforeEach(() => {
  localStorage.clear();
  cart().clearCart();
});

describe('cartProduct conversions', () => {
  it('keeps the catalogue id and reads it as a number', () => {
    const p = toCartProduct({ id: ' 12 ', name: 'Tea', price: 3, taxRate: 8, sku: 'T1' });
    expect(p).toMatchObject({ id: ' 12 ', productId: 12, name: 'Tea', unitPrice: 3, price: 3, taxRate: 8, sku: 'T1' });
  });

  it.each([[12.5], [0], [''], ['abc'], [-3], [null]])('refuses the menu item id %j', (id) => {
    expect(() => toCartProduct({ id, name: 'x', price: 1 })).toThrow('Select a valid menu item before adding it.');
  });

  it('makes a combo product', () => {
    expect(comboToCartProduct({ id: 4, name: 'Meal', price: 9 })).toEqual({
      id: 'combo_4', productId: 4, comboId: 4, name: 'Meal', unitPrice: 9, price: 9,
    });
    expect(() => comboToCartProduct({ id: '0', name: 'x', price: 1 })).toThrow('Select a valid combo before adding it.');
  });
});

describe('cart lines', () => {
  it('takes a changed catalogue price, except on a combo or an order the back office keeps', () => {
    cart().addItem(product());
    cart().addItem(comboToCartProduct({ id: 12, name: 'Meal', price: 9 }));
    cart().keepCheckoutOrder(57);
    cart().repriceLines(new Map([[12, 4.8]]));
    expect(cart().items.map((line) => [line.name, line.unitPrice, line.price])).toEqual([['Latte', 4.8, 4.8], ['Meal', 9, 9]]);
    // The order checkout made holds the old price: the sale makes a new one.
    expect(cart().serverOrderId).toBeNull();
    const before = cart().items;
    cart().repriceLines(new Map([[12, 4.8]]));
    expect(cart().items).toBe(before);
    cart().setServerOrderId(90);
    cart().repriceLines(new Map([[12, 5]]));
    expect(cart().items[0]?.unitPrice).toBe(4.8);
  });

  it('merges the same product and modifier set into one line', () => {
    cart().addItem(product());
    cart().addItem(product());
    cart().addItem(product({ modifiers: [mod(3), mod(1)] }));
    cart().addItem(product({ modifiers: [mod(1), mod(3)], name: 'renamed', unitPrice: 99 }));
    cart().addItem(product({ variantName: 'Large' }));
    expect(cart().items.map((l) => [l.lineId, l.quantity, l.name, l.unitPrice])).toEqual([
      ['12::', 2, 'Latte', 4.5],
      ['12::1,3', 2, 'Latte', 4.5],
      ['12:Large:', 1, 'Latte', 4.5],
    ]);
  });

  it('sorts modifier ids as texts', () => {
    cart().addItem(product({ modifiers: [mod(9), mod(10)] }));
    expect(cart().items[0]?.lineId).toBe('12::10,9');
    expect(cart().items[0]?.id).toBe('12::10,9');
  });

  it('keeps a combo and a catalogue item with the same number apart', () => {
    cart().addItem(product({ id: 4, productId: 4 }));
    cart().addItem(comboToCartProduct({ id: 4, name: 'Meal', price: 9 }));
    expect(cart().items).toHaveLength(2);
  });

  it('adds a negative price and modifier at 0', () => {
    cart().addItem(product({ unitPrice: -2, modifiers: [mod(1, -1)] }));
    expect(cart().items[0]).toMatchObject({ unitPrice: 0, price: 0, modifiers: [{ priceDelta: 0 }], taxRate: 0, status: 'pending' });
  });

  it.each([
    [0.5, null], [0, null], [-1, null], [Number.NaN, null], ['3' as unknown as number, null], [2.9, 2], [5, 5],
  ])('updateQuantity(%s) leaves quantity %s', (quantity, expected) => {
    cart().addItem(product());
    cart().updateQuantity('12::', quantity);
    expect(cart().items[0]?.quantity ?? null).toBe(expected);
  });
});

describe('cart fields', () => {
  it.each([
    [5, '  Ann  ', 5, 'Ann'], [5, '   ', 5, null], ['5', 'Ann', null, null], [null, 'Ann', null, null], [7.8, 'B', 7, 'B'],
  ])('setCustomer(%j, %j)', (id, name, customerId, customerName) => {
    cart().setCustomer(id as number, name);
    expect([cart().customerId, cart().customerName]).toEqual([customerId, customerName]);
  });

  it.each([
    [[3, 0, 7], [null, null, null]],
    [[3, 2, 7], [3, 2, 7]],
    [[3.9, 2, 7], [3, 2, 7]],
    [['3', 2, 7], [null, null, null]],
  ])('setContext%j gives %j', (args, expected) => {
    cart().setContext(...(args as [number, number, number]));
    expect([cart().branchId, cart().terminalId, cart().employeeId]).toEqual(expected);
  });

  it('setTable, setTableNumber and setServerOrderId keep positive whole numbers and trimmed texts', () => {
    cart().setTable(4.2, -1);
    cart().setTableNumber('  T4 ');
    cart().setServerOrderId(57);
    expect([cart().tableId, cart().floorId, cart().tableNumber, cart().serverOrderId]).toEqual([4, null, 'T4', 57]);
    cart().setTableNumber('  ');
    cart().setServerOrderId(0);
    expect([cart().tableNumber, cart().serverOrderId]).toEqual([null, null]);
  });

  const lineChanges: Array<[string, () => void]> = [
    ['a line added', () => cart().addItem(product({ id: 3, productId: 3, name: 'Scone' }))],
    ['a unit added', () => cart().addItem(product())],
    ['a quantity changed', () => cart().updateQuantity('12::', 3)],
    ['a line removed', () => cart().removeItem('12::')],
    ['a line discounted', () => cart().setItemDiscount('12::', 10, 0)],
    ['a note written', () => cart().updateItemNotes('12::', 'oat milk')],
  ];
  it.each(lineChanges)('%s to the lines of a server order (kept by checkout, or resumed) makes the cart a new order replacing it', (_what, change) => {
    const fields = () => [cart().serverOrderId, cart().serverOrderFromCheckout, cart().replacesOrderId];
    // The emptied cart replaces nothing: the server order stays as the back office holds it.
    const replaced = (id: number) => (cart().items.length === 0 ? null : id);
    cart().addItem(product());
    cart().keepCheckoutOrder(41);
    expect(fields()).toEqual([41, true, null]);
    change();
    expect(fields()).toEqual([null, false, replaced(41)]);

    cart().clearCart();
    cart().addItem(product());
    cart().setServerOrderId(17);
    expect(fields()).toEqual([17, false, null]);
    change();
    expect(fields()).toEqual([null, false, replaced(17)]);
    cart().replacedOrderRetired();
    expect(fields()).toEqual([null, false, null]);
  });

  it('a kept order is charged again while its lines stay as they were', () => {
    cart().addItem(product());
    cart().keepCheckoutOrder(41);
    cart().setCustomer(5, 'Ann');
    cart().setTableNumber('4');
    expect(cart().serverOrderId).toBe(41);
    cart().keepCheckoutOrder(0);
    expect([cart().serverOrderId, cart().serverOrderFromCheckout]).toEqual([null, false]);
  });

  it('newOrder keeps the sale context and clearCart empties it', () => {
    cart().setContext(1, 2, 3);
    cart().addItem(product());
    cart().setCustomer(5, 'Ann');
    cart().newOrder();
    expect(cart()).toMatchObject({ items: [], customerId: null, branchId: 1, terminalId: 2, employeeId: 3 });
    cart().clearCart();
    expect(cart()).toMatchObject({ branchId: null, terminalId: null, employeeId: null, orderType: 'takeaway' });
  });
});

describe('pricing', () => {
  function workedExample() {
    cart().addItem(product({ unitPrice: 4.5, taxRate: 8, modifiers: [{ id: 1, name: 'Oat', priceDelta: 0.5 }] }));
    cart().updateQuantity('12::1', 2);
    cart().addItem(product({ id: 20, productId: 20, name: 'Water', unitPrice: 3 }));
  }

  it('prices the worked example', () => {
    workedExample();
    expect(cart().subtotal()).toBeCloseTo(13, 10);
    expect(cart().taxTotal()).toBeCloseTo(0.8, 10);
    expect(cart().total()).toBeCloseTo(13.8, 10);
    expect(cart().amountDue()).toBeCloseTo(13.8, 10);
    expect(roundMoney(cart().total())).toBe(13.8);
  });

  it.each([
    // [order discount, tip, subtotal, tax, total]
    [{ type: 'percentage', value: 10 }, 0, 13, 0.72, 12.42],
    [{ type: 'fixed', value: 6.5 }, 0, 13, 0.4, 6.9],
    // A fixed discount above the subtotal takes it to 0: no negative tax, the tip survives.
    [{ type: 'fixed', value: 50 }, 2, 13, 0, 2],
    [{ type: 'percentage', value: 250 }, 1, 13, 0, 1],
  ])('applies the order discount %j with tip %s', (discount, tip, sub, tax, total) => {
    workedExample();
    cart().setOrderDiscount(discount);
    cart().setTip(tip);
    expect(cart().subtotal()).toBeCloseTo(sub, 10);
    expect(cart().taxTotal()).toBeCloseTo(tax, 10);
    expect(cart().total()).toBeCloseTo(total, 10);
  });

  it('line discounts: a percent wins over an amount, and an amount above the gross gives 0 and no tax', () => {
    cart().addItem(product({ unitPrice: 10, taxRate: 10 }));
    cart().setItemDiscount('12::', 25, 3);
    expect(cart().subtotal()).toBeCloseTo(7.5, 10);
    cart().setItemDiscount('12::', 0, 15);
    expect(cart().subtotal()).toBe(0);
    expect(cart().taxTotal()).toBe(0);
  });

  it('counts payments against the total', () => {
    workedExample();
    cart().addPayment({ amount: 10 });
    cart().addPayment({ amount: -4 });
    expect(cart().amountPaid()).toBe(10);
    expect(cart().amountDue()).toBeCloseTo(3.8, 10);
    cart().addPayment({ amount: 5 });
    expect(cart().amountDue()).toBe(0);
  });

  it('a tender of the displayed total covers the full-precision total', () => {
    // 3 x 1.1 with 7.25 % tax: 3.5392499999... in floating point, shown as 3.54.
    cart().addItem(product({ unitPrice: 1.1, taxRate: 7.25 }));
    cart().updateQuantity('12::', 3);
    const shown = roundMoney(cart().total());
    expect(shown).toBe(3.54);
    expect(moneyCovers(3.54, roundMoney(cart().total()))).toBe(true);
  });
});

describe('roundMoney', () => {
  it.each([
    [1.005, 1.01], [2.675, 2.68], [0.1 + 0.2, 0.3], [-1.005, -1.01], [12.344999, 12.34], [Number.NaN, 0], [-0.001, 0],
  ])('roundMoney(%s) is %s', (amount, cents) => {
    expect(roundMoney(amount)).toBe(cents);
  });
});
