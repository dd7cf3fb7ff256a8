import type { MenuItem } from '@/components/catalogue/menuItem';

/** The edited values of one catalogue row. */
export interface RowValues {
  price: number;
  stock?: number;
  available: boolean;
}

export function initialRow(item: MenuItem): RowValues {
  return { price: item.price, ...(item.stock !== undefined ? { stock: item.stock } : {}), available: item.available !== false };
}

/** Rows for items seen for the first time; existing rows are kept as edited. */
export function withNewRows(rows: Readonly<Record<string, RowValues>>, items: readonly MenuItem[]): Record<string, RowValues> {
  const missing = items.filter((item) => !Object.hasOwn(rows, item.id));
  if (missing.length === 0) return rows as Record<string, RowValues>;
  return { ...rows, ...Object.fromEntries(missing.map((item) => [item.id, initialRow(item)])) };
}

export type QuickEditUpdate =
  | { ok: true; id: number; body: { price: number; stock?: number; available: boolean } }
  | { ok: false; message: string };

/** The update a save sends: the item's id as a positive whole number and the row's values made sendable. */
export function quickEditUpdate(itemId: string, row: RowValues): QuickEditUpdate {
  const id = Math.floor(Number(itemId));
  if (!(id > 0) || !Number.isSafeInteger(id)) return { ok: false, message: 'Select a valid product before saving.' };
  const price = Number.isFinite(row.price) && row.price >= 0 ? row.price : 0;
  const stock = row.stock === undefined ? undefined : Math.floor(row.stock);
  const sentStock = stock === undefined ? {} : { stock: Number.isFinite(stock) && stock >= 0 ? stock : 0 };
  return { ok: true, id, body: { price, ...sentStock, available: row.available } };
}
