import type { MenuItem } from '@/components/catalogue/menuItem';
import { matchesQuery } from './searchKey';

export const ALL_CATEGORIES = 'All';

/** The tiles the grid shows, in catalogue order: the selected category and the search text both apply. */
export function filterItems(items: readonly MenuItem[], category: string, search: string): MenuItem[] {
  const query = search.trim().toLowerCase();
  return items.filter(
    (item) => (category === ALL_CATEGORIES || item.category === category) && (query === '' || matchesQuery(item, query)),
  );
}

/** A stock count as a whole number, or with at most three decimals and no trailing zeros. */
export function formatStock(stock: number): string {
  if (Number.isInteger(stock)) return String(stock);
  return stock.toFixed(3).replace(/0+$/, '').replace(/\.$/, '');
}

/** Only an explicit false makes an item unavailable. */
export function isAvailable(item: MenuItem): boolean {
  return item.available !== false;
}
