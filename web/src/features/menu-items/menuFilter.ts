import type { MenuItem } from '@/components/catalogue/menuItem';

export const ALL_TAB = 'All';

/** Wording of the catalogue by workflow profile. */
export function menuWording(profile: string): { title: string; noun: string } {
  return profile === 'retail' ? { title: 'Products', noun: 'products' } : { title: 'Menu Items', noun: 'menu' };
}

export function filterMenuItems(items: readonly MenuItem[], tab: string, search: string): MenuItem[] {
  const needle = search.toLowerCase();
  return items.filter((item) => (tab === ALL_TAB || item.category === tab) && item.name.toLowerCase().includes(needle));
}

/** A stock figure: whole numbers as they are, others with at most three decimals and no trailing zeros. */
export function stockText(stock: number): string {
  return Number.isInteger(stock) ? String(stock) : String(Number(stock.toFixed(3)));
}
