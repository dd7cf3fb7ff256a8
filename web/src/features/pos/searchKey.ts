import type { MenuItem } from '@/components/catalogue/menuItem';

// The fields a search looks in, each lower-cased on its own (as the search always did), joined
// by a character that a query almost never holds: a match can then only lie within one field.
const SEPARATOR = '\u0000';
const keys = new WeakMap<MenuItem, string>();

function fieldsOf(item: MenuItem): string[] {
  return [item.name, item.sku, item.barcode, item.category].filter((field): field is string => typeof field === 'string' && field !== '');
}

/** The item's search text, made once per item object: a keystroke then lower-cases nothing. */
export function searchKeyOf(item: MenuItem): string {
  let key = keys.get(item);
  if (key === undefined) {
    key = fieldsOf(item).map((field) => field.toLowerCase()).join(SEPARATOR);
    keys.set(item, key);
  }
  return key;
}

/** Whether a field of the item holds `query`, which is already trimmed, lower-cased and not empty. */
export function matchesQuery(item: MenuItem, query: string): boolean {
  // A query holding the separator could span two fields in the key: it is looked for field by field.
  if (query.includes(SEPARATOR)) return fieldsOf(item).some((field) => field.toLowerCase().includes(query));
  return searchKeyOf(item).includes(query);
}

/** Makes the keys of a catalogue ahead of the first keystroke. */
export function prepareSearchKeys(items: readonly MenuItem[]): void {
  for (const item of items) searchKeyOf(item);
}
