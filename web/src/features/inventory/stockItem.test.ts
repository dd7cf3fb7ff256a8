// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { filterStockItems, lowStockBanner, mergeLocations, readStockItems, readStockLocations, type StockItem } from './stockItem';

const item = (itemId: number, name: string): StockItem => ({ itemId, name, currentQty: 1, unit: 'units' });

describe('reading stock rows', () => {
  it.each([
    ['a bare list', [{ id: 4, name: 'Tea', quantity: 3 }]],
    ['the inventory member', { inventory: [{ id: 4, name: 'Tea', quantity: 3 }] }],
    ['the items member', { items: [{ id: 4, name: 'Tea', quantity: 3 }] }],
  ])('takes the rows of %s', (_, reply) => {
    expect(readStockItems(reply)).toEqual([{ itemId: 4, name: 'Tea', currentQty: 3, unit: 'units' }]);
  });

  it('takes the first present member of each field and drops rows without a usable id', () => {
    const rows = readStockItems({
      items: [
        { itemId: 7, productId: 8, id: 9, name: null, productName: 'Oat milk', currentQty: null, quantity: '2.5', qty: 9, unit: 'l', sku: 'OAT-1' },
        { productId: '12', productName: 'Beans', qty: 4, sku: '' },
        { id: 0, name: 'Zero' },
        { id: 'abc', name: 'Word' },
        { name: 'No id' },
        'not a row',
        null,
      ],
    });
    expect(rows).toEqual([
      { itemId: 7, name: 'Oat milk', currentQty: 2.5, unit: 'l', sku: 'OAT-1' },
      { itemId: 12, name: 'Beans', currentQty: 4, unit: 'units' },
    ]);
  });

  it('gives no rows for replies without a list', () => {
    expect(readStockItems({ inventory: 'x' })).toEqual([]);
    expect(readStockItems(null)).toEqual([]);
  });
});

describe('reading locations', () => {
  it('floors ids, names blank ones by id and drops ids that are not above 0', () => {
    expect(readStockLocations({ locations: [
      { id: 2.7, name: '  Pier  ' },
      { locationId: '3', label: 'Dock' },
      { id: 4, name: '   ' },
      { id: 0, name: 'Zero' },
      { id: 'x', name: 'Word' },
      { id: Number.POSITIVE_INFINITY },
    ] })).toEqual([{ id: 2, name: 'Pier' }, { id: 3, name: 'Dock' }, { id: 4, name: 'Location 4' }]);
    expect(readStockLocations({ branches: [{ id: 5, name: 'B' }] })).toEqual([{ id: 5, name: 'B' }]);
  });

  it('keeps the first name an id was given', () => {
    const mine = readStockLocations([{ id: 2, name: 'Pier (mine)' }]);
    const all = readStockLocations({ locations: [{ id: 1, name: 'Main' }, { id: 2, name: 'Pier' }] });
    expect(mergeLocations(mine, all)).toEqual([{ id: 2, name: 'Pier (mine)' }, { id: 1, name: 'Main' }]);
  });
});

describe('the low-stock banner', () => {
  it.each([
    [[], null],
    [[item(1, 'Milk')], { headline: '1 item low on stock', names: 'Milk' }],
    [[item(1, ' '), item(2, '')], { headline: '2 items low on stock', names: null }],
    [[item(1, 'A'), item(2, ' '), item(3, ' C '), item(4, 'D'), item(5, 'E')], { headline: '5 items low on stock', names: 'A, C, D, +1 more' }],
    [[1, 2, 3, 4, 5, 6].map((n) => item(n, `Item ${n}`)), { headline: '6 items low on stock', names: 'Item 1, Item 2, Item 3, Item 4, +2 more' }],
  ])('%j', (low, expected) => {
    expect(lowStockBanner(low)).toEqual(expected);
  });
});

it('filters by name or SKU without regard to case or surrounding blanks', () => {
  const items = [{ ...item(1, 'Cold Brew'), sku: 'COF-7' }, item(2, 'Tea')];
  expect(filterStockItems(items, '  cof ').map((i) => i.itemId)).toEqual([1]);
  expect(filterStockItems(items, 'BREW').map((i) => i.itemId)).toEqual([1]);
  expect(filterStockItems(items, '   ')).toHaveLength(2);
  expect(filterStockItems(items, 'milk')).toEqual([]);
});
