// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { MenuItem } from '@/components/catalogue/menuItem';
import { parseCombos } from '../../combos/combo';
import { filterMenuItems, menuWording, stockText } from '../../menu-items/menuFilter';
import { parseModifierGroups, priceDeltaText } from '../../modifiers/modifierGroup';
import { afterSave, hasEdits, NOTHING_CHANGED, quickEditUpdate, rowView, STOCK_REFUSED } from '../../product-quick-edit/quickEdit';
import { failureMessage } from '@/components/catalogue/readers';

describe('modifier groups', () => {
  it('fills absent members; a group without bounds is min 0, max 1', () => {
    expect(parseModifierGroups({ groups: [{ id: 4, modifiers: [{ id: 'oat' }, { id: 2, name: 'Vanilla', priceDelta: '0.5', group: 'Syrups', required: true, defaultSelected: true }] }] }))
      .toEqual([{ id: '4', name: 'Modifiers', min: 0, max: 1, modifiers: [
        { id: 'oat', name: 'Option', priceDelta: 0, group: 'Modifiers', required: false, defaultSelected: false },
        { id: '2', name: 'Vanilla', priceDelta: 0.5, group: 'Syrups', required: true, defaultSelected: true },
      ] }]);
  });

  it.each([
    [null, 0, 0], ['', 0, 0], ['3', 3, 3], ['lots', 0, 1], [undefined, 0, 1], [2.5, 2.5, 2.5],
  ])('coerces the bounds %j to min %d and max %d', (value, min, max) => {
    expect(parseModifierGroups({ data: [{ id: 1, min: value, max: value }] })[0]).toMatchObject({ min, max });
  });

  it.each([
    ['a missing group id', { name: 'Milk' }],
    ['a null name', { id: 1, name: null }],
    ['an option without id', { id: 1, modifiers: [{ name: 'Oat' }] }],
    ['required given as text', { id: 1, modifiers: [{ id: 1, required: 'yes' }] }],
  ])('refuses the whole reply for %s', (_, broken) => {
    expect(() => parseModifierGroups({ groups: [{ id: 9 }, broken] })).toThrow();
  });

  it('finds no groups in a reply without a list', () => {
    expect(parseModifierGroups({ groups: 'x' })).toEqual([]);
    expect(parseModifierGroups(null)).toEqual([]);
  });

  it('shows a plus before a change of 0 or more and the minus alone below 0', () => {
    const money = (amount: number) => `$${amount.toFixed(2)}`.replace('$-', '-$');
    expect(priceDeltaText(-0.5, money)).toBe('-$0.50');
    expect(priceDeltaText(0, money)).toBe('+$0.00');
    expect(priceDeltaText(1.25, money)).toBe('+$1.25');
  });
});

describe('combos', () => {
  it('fills absent members and coerces price and quantities', () => {
    expect(parseCombos({ combos: [{ id: 3, price: '9.5', items: [{ itemId: 1, qty: '2', name: 'Latte' }, { itemId: 'x' }, { itemId: 4, qty: null }] }, { id: 'c', price: null }] }))
      .toEqual([
        { id: '3', name: 'Combo', price: 9.5, items: [{ itemId: '1', qty: 2, name: 'Latte' }, { itemId: 'x', qty: 1 }, { itemId: '4', qty: 0 }] },
        { id: 'c', name: 'Combo', price: 0, items: [] },
      ]);
  });

  it.each([
    ['an item without itemId', { id: 1, items: [{ qty: 1 }] }],
    ['a null name', { id: 1, name: null }],
    ['a description that is a number', { id: 1, description: 5 }],
  ])('refuses the whole reply for %s', (_, broken) => {
    expect(() => parseCombos({ data: [broken] })).toThrow();
  });

  it('tells a refused reply by where it broke', () => {
    let failure: unknown;
    try {
      parseCombos({ combos: [{ id: 1, items: [{ qty: 1 }] }] });
    } catch (error) {
      failure = error;
    }
    expect(failureMessage(failure)).toContain('[0].items[0].itemId');
    expect(failureMessage({ status: 500, message: 'Server down' })).toBe('Server down');
  });
});

describe('menu items', () => {
  const items = [
    { id: '1', name: 'Caffè Latte', category: 'Coffee', price: 3, available: true },
    { id: '2', name: 'Lemonade', category: 'Drinks', price: 2.5, available: true },
    { id: '3', name: 'Iced latte', category: 'Drinks', price: 3.5, available: true },
  ] as MenuItem[];

  it('names the catalogue by profile', () => {
    expect(menuWording('retail')).toEqual({ title: 'Products', noun: 'products' });
    for (const profile of ['restaurant', 'quick_service', 'other']) expect(menuWording(profile)).toEqual({ title: 'Menu Items', noun: 'menu' });
  });

  it.each([
    ['All', '', ['1', '2', '3']],
    ['All', 'LATTE', ['1', '3']],
    ['Drinks', 'latte', ['3']],
    ['Coffee', 'lemon', []],
  ])('tab %s and search %j show %j', (tab, search, ids) => {
    expect(filterMenuItems(items, tab, search).map((item) => item.id)).toEqual(ids);
  });

  it.each([[12, '12'], [0, '0'], [0.5, '0.5'], [2.5, '2.5'], [1.25, '1.25'], [0.3333, '0.333'], [1.9999, '2'], [-3, '-3']])(
    'writes the stock %d as %s',
    (stock, text) => expect(stockText(stock)).toBe(text),
  );
});

describe('quick edit', () => {
  const tea: MenuItem = { id: '1', name: 'Tea', category: 'Tea', price: 2, stock: 5, available: true };

  it('sends only the edited fields, in the order price, stock, availability', () => {
    const update = quickEditUpdate('5', { available: false, stock: '500.5', price: '4.2' });
    expect(update).toEqual({ ok: true, id: 5, body: { price: 4.2, stock: 500.5, available: false } });
    expect(Object.keys(update.ok ? update.body : {})).toEqual(['price', 'stock', 'available']);
    expect(quickEditUpdate('5', { price: '4.2' })).toEqual({ ok: true, id: 5, body: { price: 4.2 } });
  });

  it.each([
    [{ price: '-2' }, { ok: true, id: 2, body: { price: 0 } }],
    [{ price: '' }, { ok: true, id: 2, body: { price: 0 } }],
    [{ price: '1', stock: '' }, { ok: true, id: 2, body: { price: 1 } }],
    [{ stock: '0' }, { ok: true, id: 2, body: { stock: 0 } }],
    [{ stock: '-4' }, { ok: false, message: STOCK_REFUSED }],
    [{ stock: 'lots' }, { ok: false, message: STOCK_REFUSED }],
    [{}, { ok: false, message: NOTHING_CHANGED }],
    [{ stock: '' }, { ok: false, message: NOTHING_CHANGED }],
  ])('makes the edits %j into %j', (edits, update) => {
    expect(quickEditUpdate('2.9', edits)).toEqual(update);
  });

  it.each(['0', 'abc', '-3', '0.4'])('stops a save for the id %j', (id) => {
    expect(quickEditUpdate(id, { price: '1' })).toEqual({ ok: false, message: 'Select a valid product before saving.' });
  });

  it('shows the edits over the catalogue figures, which it follows otherwise', () => {
    expect(rowView(tea)).toEqual({ price: '2', stock: '5', available: true });
    expect(rowView({ ...tea, stock: 2 }, { price: '9' })).toEqual({ price: '9', stock: '2', available: true });
    expect(rowView({ ...tea, stock: undefined, available: false })).toEqual({ price: '2', stock: '', available: false });
  });

  it('forgets the saved edits but keeps those typed again while saving', () => {
    expect(afterSave({ price: '3', stock: '7' }, { price: '3', stock: '6' })).toEqual({ stock: '7' });
    expect(hasEdits(afterSave({ price: '3' }, { price: '3' }))).toBe(false);
    expect(hasEdits(undefined)).toBe(false);
  });
});
