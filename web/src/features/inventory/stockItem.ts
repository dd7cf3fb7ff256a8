import { isRecord } from '@/lib/records';

/** One stock row of the terminal's location, as the inventory screen reads it. */
export interface StockItem {
  itemId: number;
  name: string;
  sku?: string;
  currentQty: number;
  unit: string;
}

/** A location that can receive a transfer. */
export interface StockLocation {
  id: number;
  name: string;
}

const present = (...values: unknown[]) => values.find((value) => value !== undefined && value !== null);

function numberOf(value: unknown): number {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : Number.NaN;
  return Number.isFinite(n) ? n : 0;
}

const textOf = (value: unknown) => (typeof value === 'string' || typeof value === 'number' ? String(value) : '');

/** The reply itself when it is a list, else the first of the named members that is a list. */
function rowsOf(reply: unknown, members: string[]): Record<string, unknown>[] {
  let list: unknown = Array.isArray(reply) ? reply : undefined;
  if (list === undefined && isRecord(reply)) list = members.map((name) => reply[name]).find(Array.isArray);
  return Array.isArray(list) ? list.filter(isRecord) : [];
}

export function readStockItems(reply: unknown): StockItem[] {
  const items: StockItem[] = [];
  for (const row of rowsOf(reply, ['inventory', 'items'])) {
    const itemId = numberOf(present(row.itemId, row.productId, row.id));
    if (!(itemId > 0)) continue;
    const item: StockItem = {
      itemId,
      name: textOf(present(row.name, row.productName)),
      currentQty: numberOf(present(row.currentQty, row.quantity, row.qty)),
      unit: row.unit !== undefined && row.unit !== null ? textOf(row.unit) : 'units',
    };
    const sku = textOf(row.sku);
    if (sku !== '') item.sku = sku;
    items.push(item);
  }
  return items;
}

export function readStockLocations(reply: unknown): StockLocation[] {
  const locations: StockLocation[] = [];
  for (const row of rowsOf(reply, ['locations', 'branches'])) {
    const raw = present(row.id, row.locationId);
    const id = typeof raw === 'number' ? raw : typeof raw === 'string' && raw.trim() !== '' ? Number(raw) : Number.NaN;
    if (!Number.isFinite(id) || id <= 0) continue;
    const floored = Math.floor(id);
    const name = textOf(present(row.name, row.label)).trim();
    locations.push({ id: floored, name: name === '' ? `Location ${floored}` : name });
  }
  return locations;
}

/** Every location once, by id; the first source given wins. */
export function mergeLocations(...sources: StockLocation[][]): StockLocation[] {
  const seen = new Map<number, StockLocation>();
  for (const location of sources.flat()) if (!seen.has(location.id)) seen.set(location.id, location);
  return [...seen.values()];
}

/** The banner's two lines over the low-stock list, or null when nothing is low. */
export function lowStockBanner(low: StockItem[]): { headline: string; names: string | null } | null {
  if (low.length === 0) return null;
  const headline = `${low.length} item${low.length === 1 ? '' : 's'} low on stock`;
  const shown = low.slice(0, 4).map((item) => item.name.trim()).filter((name) => name !== '');
  if (shown.length === 0) return { headline, names: null };
  const more = low.length > 4 ? `, +${low.length - 4} more` : '';
  return { headline, names: shown.join(', ') + more };
}

/** Rows whose lower-cased name or SKU holds the trimmed, lower-cased search text. */
export function filterStockItems(items: StockItem[], search: string): StockItem[] {
  const needle = search.trim().toLowerCase();
  if (needle === '') return items;
  return items.filter((item) => item.name.toLowerCase().includes(needle) || (item.sku ?? '').toLowerCase().includes(needle));
}
