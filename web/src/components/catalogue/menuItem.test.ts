// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { categoriesOf, parseMenuItems, skippedItemsText } from './menuItem';

const itemsOf = (reply: unknown) => parseMenuItems(reply).items;

describe('parseMenuItems', () => {
  it('completes alternative names, coerces numbers and fills defaults', () => {
    const [item] = itemsOf({
      items: [{ id: 7, name: 'Latte', price: '4.50', category: null, available: null, stock: '', taxRate: '0.08', sku: null }],
    });
    expect(item).toEqual({ id: '7', name: 'Latte', price: 4.5, category: 'Other', available: true, taxRate: 0.08 });
  });

  it('reads salePrice, categoryName, imageUrl and isActive when the main names are absent', () => {
    const [item] = itemsOf({
      data: [{ id: 'a1', salePrice: 3, categoryName: 'Drinks', imageUrl: '/i.png', isActive: false, price: null }],
    });
    expect(item).toMatchObject({ price: 3, category: 'Drinks', image: '/i.png', available: false, name: 'Item' });
  });

  it.each([
    ['a number for sku', { id: 1, sku: 12 }],
    ['a record without id', { name: 'x' }],
    ['a text for available', { id: 1, available: 'yes' }],
    ['an element that is no record', 'latte'],
  ])('leaves out %s and keeps the good items', (_name, element) => {
    expect(parseMenuItems({ items: [{ id: 2, name: 'ok' }, element, { id: 3, name: 'also ok' }] })).toEqual({
      items: [
        { id: '2', name: 'ok', price: 0, category: 'Other', available: true },
        { id: '3', name: 'also ok', price: 0, category: 'Other', available: true },
      ],
      skipped: 1,
    });
  });

  it.each([
    [0, null],
    [1, '1 catalogue entry could not be read and is not shown. Check it in the back office.'],
    [3, '3 catalogue entries could not be read and are not shown. Check them in the back office.'],
  ])('says of %d entries left out %j', (skipped, text) => {
    expect(skippedItemsText(skipped)).toBe(text);
  });

  it.each([[[{ id: 1 }]], [null], [{ items: 'nope' }]])('a reply %j that holds no list gives an empty catalogue', (reply) => {
    expect(parseMenuItems(reply)).toEqual({ items: [], skipped: 0 });
  });

  it('turns a price that gives no number into 0', () => {
    expect(itemsOf({ items: [{ id: 1, price: 'free' }] })[0]?.price).toBe(0);
  });
});

describe('categoriesOf', () => {
  it('is distinct and sorted by character codes', () => {
    const items = ['drinks', 'Food', 'drinks', 'Bakery'].map((category, i) => ({ id: String(i), name: 'x', price: 0, category, available: true }));
    expect(categoriesOf(items)).toEqual(['Bakery', 'Food', 'drinks']);
  });
});
