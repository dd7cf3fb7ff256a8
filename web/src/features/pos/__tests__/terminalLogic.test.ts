// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { catalogueNoun } from '../catalogueNoun';
import { ALL_CATEGORIES, filterItems, formatStock } from '../filterItems';
import { heldOrderInput, holdLabel } from '../heldOrder';
import { terminalOrderPayload } from '../orderPayload';
import { tableFromRoute } from '../useTableFromRoute';
import { CATALOGUE, cart, line } from './fixtures';

describe('grid filter', () => {
  const names = (category: string, search: string) => filterItems(CATALOGUE, category, search).map((i) => i.name);

  it.each([
    ['All, no search: everything in catalogue order', ALL_CATEGORIES, '', ['Espresso', 'Flat White', 'Earl Grey', 'Banana Bread', 'Lemonade']],
    ['category matches exactly', 'Tea', '', ['Earl Grey']],
    ['category is case-sensitive', 'tea', '', []],
    ['name, ignoring case and surrounding spaces', ALL_CATEGORIES, '  FLAT ', ['Flat White']],
    ['SKU, in lower case as typed', ALL_CATEGORIES, 'cof-00', ['Espresso', 'Flat White']],
    ['a scanned barcode finds its one tile', ALL_CATEGORIES, '5000000000005', ['Lemonade']],
    ['category text', ALL_CATEGORIES, 'pastr', ['Banana Bread']],
    ['search combines with the category', 'Coffee', 'e', ['Espresso', 'Flat White']],
    ['search that fits another category only', 'Tea', 'lemon', []],
    ['spaces only count as no search', 'Drinks', '   ', ['Lemonade']],
  ])('%s', (_case, category, search, expected) => {
    expect(names(category, search)).toEqual(expected);
  });
});

describe('stock badge count', () => {
  it.each([
    [3, '3'], [0, '0'], [2.5, '2.5'], [1.23456, '1.235'], [2.0004, '2'], [7.1, '7.1'], [0.125, '0.125'],
  ])('%s reads %s', (stock, text) => {
    expect(formatStock(stock)).toBe(text);
  });
});

describe('catalogue noun', () => {
  it.each([
    ['retail', 'products', 'product'],
    ['restaurant', 'items', 'item'],
    ['quick_service', 'items', 'item'],
    [undefined, 'items', 'item'],
  ])('%s calls them %s', (profile, plural, singular) => {
    expect(catalogueNoun(profile)).toEqual({ plural, singular });
  });
});

describe('terminal order payload', () => {
  const full = cart({
    items: [
      line(1, { name: 'Espresso', unitPrice: 2.8, quantity: 2, taxRate: 10, notes: 'extra hot' }),
      line(7, { name: 'Scone', unitPrice: 3.2, discountPct: 10 }),
    ],
    tableId: 4, orderType: 'dine_in', customerId: 12, customerName: 'Ada Lovelace', notes: 'by the window',
  });

  it('carries the context, the customer and every line in cart order, without a payment', () => {
    expect(terminalOrderPayload(full, 1, true)).toEqual({
      location_id: 1, table_id: 4, type: 'dine_in', customer_id: 12, customer_name: 'Ada Lovelace', notes: 'by the window',
      items: [
        { menu_item_id: 1, name: 'Espresso', quantity: 2, unit_price: 2.8, discount_pct: 0, tax_rate: 10, notes: 'extra hot' },
        { menu_item_id: 7, name: 'Scone', quantity: 1, unit_price: 3.2, discount_pct: 10, tax_rate: 0, notes: '' },
      ],
    });
  });

  it('leaves out the table with the tables feature off, and ids that are not positive integers', () => {
    const payload = terminalOrderPayload({ ...full, customerId: null, customerName: null }, ' 3 ', false);
    expect(payload).toEqual({ location_id: 3, type: 'dine_in', notes: 'by the window', items: expect.any(Array) });
    expect(Object.keys(terminalOrderPayload(cart({ items: full.items }), null, true))).toEqual(['type', 'notes', 'items']);
  });

  it.each([
    ['a fractional quantity is sent as 1', { quantity: 2.5 }, { quantity: 1 }],
    ['a quantity of 0 is sent as 1', { quantity: 0 }, { quantity: 1 }],
    ['a negative unit price is sent as 0', { unitPrice: -3 }, { unit_price: 0 }],
    ['a unit price that is not a number is sent as 0', { unitPrice: Number.NaN }, { unit_price: 0 }],
    ['a missing rate and discount are sent as 0', { taxRate: undefined as never, discountPct: undefined as never }, { tax_rate: 0, discount_pct: 0 }],
  ])('%s', (_case, change, expected) => {
    const [entry] = terminalOrderPayload(cart({ items: [line(5, change)] }), 1, true).items;
    expect(entry).toMatchObject(expected);
  });
});

describe('held order', () => {
  const at = new Date(2026, 11, 16, 9, 5, 7);

  it.each([
    ['12', 'Table 12'],
    [null, `Cart ${at.toLocaleTimeString()}`],
  ])('table %s is labelled %s', (table, label) => {
    expect(holdLabel(table, at)).toBe(label);
  });

  it('keeps each line as id, name, price, quantity and notes, what prices it, and the table', () => {
    const modifiers = [{ id: 3, name: 'Oat', priceDelta: 0.5 }];
    const lines = [line(1, { name: 'Espresso', price: 2.8, quantity: 2, notes: 'oat', taxRate: 10, modifiers })];
    expect(heldOrderInput(lines, '12', null, at)).toEqual({
      label: 'Table 12', tableNumber: '12',
      items: [{ id: '1::', name: 'Espresso', price: 2.8, quantity: 2, notes: 'oat', productId: 1, taxRate: 10, modifiers }],
    });
    expect(heldOrderInput(lines, null, null, at)).not.toHaveProperty('tableNumber');
  });
});

describe('the route\'s table and the cart', () => {
  it.each([
    ['an empty cart takes the table', null, 0, '5', { kind: 'set', table: '5' }],
    ['an empty cart moves to another table', '3', 0, '5', { kind: 'set', table: '5' }],
    ['an empty cart leaves its table on /', '3', 0, null, { kind: 'set', table: null }],
    ['walk-in lines take the table', null, 2, ' 5 ', { kind: 'set', table: '5' }],
    ['table 3\'s lines refuse table 5', '3', 2, '5', { kind: 'refuse', table: '3' }],
    ['table 3\'s lines keep their table on /', '3', 2, null, { kind: 'keep' }],
    ['the same table changes nothing', '3', 2, '3', { kind: 'keep' }],
  ] as const)('%s', (_case, cartTable, lines, routeTable, decision) => {
    expect(tableFromRoute(cartTable, lines, routeTable)).toEqual(decision);
  });
});
