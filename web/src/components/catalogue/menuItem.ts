import { z } from '@/components/zod';

export interface MenuItem {
  id: string;
  name: string;
  price: number;
  category: string;
  image?: string;
  available: boolean;
  sku?: string;
  stock?: number;
  description?: string;
  taxRate?: number;
  barcode?: string;
}

const absent = (value: unknown) => value === null || value === undefined;
const firstPresent = (...values: unknown[]) => values.find((value) => !absent(value));

/** Completes a server item with the alternative names some back offices use. */
function complete(raw: unknown): unknown {
  if (!raw || typeof raw !== 'object' || Array.isArray(raw)) return raw;
  const item = raw as Record<string, unknown>;
  return {
    ...item,
    price: firstPresent(item.price, item.salePrice),
    category: firstPresent(item.category, item.categoryName),
    image: firstPresent(item.image, item.imageUrl),
    available: firstPresent(item.available, item.isActive),
  };
}

function toNumber(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isFinite(value) ? value : undefined;
  if (typeof value === 'string' && value.trim() !== '') {
    const parsed = Number(value);
    return Number.isFinite(parsed) ? parsed : undefined;
  }
  return undefined;
}

const optionalText = z.string().nullish();
const optionalNumber = z.unknown().optional().transform((value) => (absent(value) ? undefined : toNumber(value)));

const menuItemSchema = z.object({
  id: z.union([z.string(), z.number()]).transform(String),
  name: z.string().nullish(),
  category: z.string().nullish(),
  image: optionalText,
  sku: optionalText,
  description: optionalText,
  barcode: optionalText,
  available: z.boolean().nullish(),
  price: z.unknown().optional().transform((value) => toNumber(value) ?? 0),
  stock: optionalNumber,
  taxRate: optionalNumber,
});

function withoutAbsent<T extends object>(record: T): T {
  return Object.fromEntries(Object.entries(record).filter(([, value]) => !absent(value))) as T;
}

/** The catalogue list of a reply: its `items`, else its `data`; anything else is empty. */
export function catalogueList(reply: unknown): unknown[] {
  if (!reply || typeof reply !== 'object') return [];
  const record = reply as Record<string, unknown>;
  const list = record.items ?? record.data;
  return Array.isArray(list) ? list : [];
}

/** The readable items of a catalogue reply and how many of its elements were left out. */
export interface MenuCatalogue {
  items: MenuItem[];
  skipped: number;
}

/**
 * Reads each element on its own: one that breaks a rule (or is no record) is left out and
 * counted, so a single bad entry on the back office never empties the till.
 */
export function parseMenuItems(reply: unknown): MenuCatalogue {
  const items: MenuItem[] = [];
  let skipped = 0;
  for (const element of catalogueList(reply)) {
    const parsed = menuItemSchema.safeParse(complete(element));
    if (!parsed.success) {
      skipped += 1;
      continue;
    }
    const item = parsed.data;
    items.push(
      withoutAbsent({
        ...item,
        name: item.name ?? 'Item',
        category: item.category ?? 'Other',
        available: item.available ?? true,
      }) as MenuItem,
    );
  }
  return { items, skipped };
}

/** What a screen says about entries it could not read, or null when there are none. */
export function skippedItemsText(skipped: number): string | null {
  if (skipped <= 0) return null;
  return skipped === 1
    ? '1 catalogue entry could not be read and is not shown. Check it in the back office.'
    : `${skipped} catalogue entries could not be read and are not shown. Check them in the back office.`;
}

/** Distinct categories sorted by character codes (capitals before small letters). */
export function categoriesOf(items: readonly MenuItem[]): string[] {
  return [...new Set(items.map((item) => item.category))].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}
