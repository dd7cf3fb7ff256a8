// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { buildOrderCreatePayload, type OrderSource } from '@/stores/cart/orderPayload';
import { line } from './fixtures';

const espresso = line({ productId: 1, name: 'Espresso', unitPrice: 2.8, quantity: 2, taxRate: 10 });
const base: OrderSource = {
  items: [espresso], tableId: 4, orderType: 'takeaway', customerId: null, customerName: null,
  notes: '', locationId: 1, tablesEnabled: false,
};
const item = { menu_item_id: 1, name: 'Espresso', quantity: 2, unit_price: 2.8, discount_pct: 0, tax_rate: 10, notes: '' };

describe('order create body', () => {
  it.each([
    ['a plain checkout sale', {}, { location_id: 1, type: 'takeaway', payment_method: 'cash', notes: '', items: [item] }],
    ['the table only with the tables feature on', { tablesEnabled: true }, { location_id: 1, table_id: 4, type: 'takeaway', payment_method: 'cash', notes: '', items: [item] }],
    ['no type when the order type is empty', { orderType: '' }, { location_id: 1, payment_method: 'cash', notes: '', items: [item] }],
    ['ids given as texts that are positive integers', { locationId: ' 3 ', customerId: '7', customerName: 'Ada' },
      { location_id: 3, type: 'takeaway', customer_id: 7, customer_name: 'Ada', payment_method: 'cash', notes: '', items: [item] }],
    ['ids that are not positive integers left out', { locationId: 2.5, customerId: 0, tableId: '-1', tablesEnabled: true },
      { type: 'takeaway', payment_method: 'cash', notes: '', items: [item] }],
  ])('%s', (_name, change, expected) => {
    expect(buildOrderCreatePayload({ ...base, ...change }, { kind: 'checkout', paymentMethod: 'cash' })).toEqual(expected);
  });

  it('keeps the order of keys and of lines, with line notes and discounts', () => {
    const noted = line({ productId: 9, name: 'Bagel', unitPrice: 3, discountPct: 10, notes: 'toasted', lineId: '9:large:' });
    const payload = buildOrderCreatePayload({ ...base, items: [noted, espresso], notes: 'for Ada' }, { kind: 'checkout', paymentMethod: 'qr' });
    expect(Object.keys(payload)).toEqual(['location_id', 'type', 'payment_method', 'notes', 'items']);
    expect(payload.items).toEqual([
      { menu_item_id: 9, name: 'Bagel', quantity: 1, unit_price: 3, discount_pct: 10, tax_rate: 0, notes: 'toasted' },
      item,
    ]);
  });

  it('sends a combo line as the combo, never as the menu item of the same number; a menu item line as before', () => {
    const combo = line({ productId: 2, comboId: 2, name: 'Lunch Combo', unitPrice: 12, lineId: 'combo_2::' });
    for (const form of [{ kind: 'checkout', paymentMethod: 'card' } as const, { kind: 'terminal' } as const]) {
      const { items } = buildOrderCreatePayload({ ...base, items: [combo, espresso] }, form);
      expect(items).toEqual([{ combo_id: 2, name: 'Lunch Combo', quantity: 1, unit_price: 12, discount_pct: 0, tax_rate: 0, notes: '' }, item]);
    }
  });

  it('sends quantities and prices as the cart holds them at checkout, normalised for the terminal', () => {
    const odd = line({ productId: 2, name: 'Odd', unitPrice: Number.NaN, quantity: 1.5 });
    const source = { ...base, items: [odd], orderType: '' };
    const checkout = buildOrderCreatePayload(source, { kind: 'checkout', paymentMethod: 'card' });
    expect(checkout.items[0]).toMatchObject({ quantity: 1.5, unit_price: Number.NaN });
    const terminal = buildOrderCreatePayload(source, { kind: 'terminal' });
    expect(terminal).toEqual({ location_id: 1, type: '', notes: '', items: [{ menu_item_id: 2, name: 'Odd', quantity: 1, unit_price: 0, discount_pct: 0, tax_rate: 0, notes: '' }] });
  });
});
