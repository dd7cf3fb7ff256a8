// @vitest-environment node
import { describe, expect, it } from 'vitest';
import type { MenuItem } from '@/components/catalogue/menuItem';
import { ALL_CATEGORIES, filterItems } from '../filterItems';
import { matchesQuery, prepareSearchKeys, searchKeyOf } from '../searchKey';
import { item } from './fixtures';

// What the search matched before it kept keys: any one field holding the query, each lower-cased.
const byField = (entry: MenuItem, query: string) =>
  [entry.name, entry.sku, entry.barcode, entry.category].some((field) => typeof field === 'string' && field !== '' && field.toLowerCase().includes(query));

const CAFE = item('1', 'Crème Brûlée', { category: 'Desserts', sku: 'DES-01', barcode: '4006381333931' });
const GREEK = item('2', 'ΚΑΦΈΣ', { category: 'Ποτά' });
const DOTTED = item('3', 'İSTANBUL Simit', { category: 'Bakery' });
const SPARSE = item('4', 'Tea', { sku: '', category: 'Drinks' });

describe('search key', () => {
  it.each([
    ['a whole name', CAFE, 'crème brûlée', true],
    ['part of a word', CAFE, 'rûl', true],
    ['capitals in the name, small letters typed', CAFE, 'crème', true],
    ['accents are not folded: the plain letters do not match', CAFE, 'creme', false],
    ['the SKU as typed in small letters', CAFE, 'des-0', true],
    ['the barcode', CAFE, '333931', true],
    ['the category', CAFE, 'dessert', true],
    ['across two fields: no match', CAFE, 'brûléedes', false],
    ['a final capital sigma reads as the final small one', GREEK, 'καφές', true],
    ['the sigma inside a word', GREEK, 'καφέσ', false],
    ['a category in another script', GREEK, 'ποτ', true],
    ['a dotted capital I as its small letter and dot', DOTTED, 'i̇stanbul', true],
    ['an empty SKU is no field', SPARSE, 'tea', true],
    ['a query holding the separator never spans two fields', SPARSE, 'tea\u0000drinks', false],
  ])('%s', (_case, entry, query, expected) => {
    expect(matchesQuery(entry, query)).toBe(expected);
    expect(byField(entry, query)).toBe(expected);
  });

  it('is made once per item and again for a replaced item', () => {
    const first = item('5', 'Latte');
    prepareSearchKeys([first]);
    expect(searchKeyOf(first)).toBe('latte\u0000coffee');
    const renamed = { ...first, name: 'Flat White' };
    expect(matchesQuery(renamed, 'latte')).toBe(false);
    expect(matchesQuery(renamed, 'flat w')).toBe(true);
  });

  it('filters a catalogue to the same tiles in the same order as field by field', () => {
    const catalogue = Array.from({ length: 60 }, (_, i) =>
      item(String(i + 1), `Item ${i + 1}`, { category: `Category ${i % 7}`, sku: `SKU-${i + 1}`, barcode: String(5000000000000 + i) }));
    for (const search of ['9', ' 1 ', 'ITEM 2', 'sku-4', 'category 3', '500000000001', 'none']) {
      const expected = catalogue.filter((entry) => byField(entry, search.trim().toLowerCase())).map((entry) => entry.id);
      expect(filterItems(catalogue, ALL_CATEGORIES, search).map((entry) => entry.id)).toEqual(expected);
    }
  });
});
