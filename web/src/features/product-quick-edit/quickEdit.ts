import type { MenuItem } from '@/components/catalogue/menuItem';

/**
 * What the operator changed in one row, as typed. A field left alone is never sent and keeps
 * showing the back office's figure, however often the catalogue changes underneath.
 */
export interface RowEdits {
  price?: string;
  stock?: string;
  available?: boolean;
}

/** What a row's fields show: the operator's edit, else the catalogue's current figure. */
export interface RowView {
  price: string;
  stock: string;
  available: boolean;
}

export function rowView(item: MenuItem, edits: RowEdits = {}): RowView {
  return {
    price: edits.price ?? String(item.price),
    stock: edits.stock ?? (item.stock === undefined ? '' : String(item.stock)),
    available: edits.available ?? item.available !== false,
  };
}

export function hasEdits(edits: RowEdits | undefined): boolean {
  return edits !== undefined && Object.values(edits).some((value) => value !== undefined);
}

/** The edits left once a save of `sent` succeeded: those changed again since stay. */
export function afterSave(edits: RowEdits | undefined, sent: RowEdits): RowEdits {
  const left: RowEdits = { ...edits };
  for (const key of Object.keys(sent) as (keyof RowEdits)[]) if (left[key] === sent[key]) delete left[key];
  return left;
}

export type QuickEditBody = {
  price?: number;
  stock?: number;
  available?: boolean;
};

export type QuickEditUpdate = { ok: true; id: number; body: QuickEditBody } | { ok: false; message: string };

export const STOCK_REFUSED = 'Stock must be a number of 0 or more.';
export const NOTHING_CHANGED = 'Change the price, stock or availability before saving.';

/**
 * The update a save sends: the item's id as a positive whole number and only the fields the
 * operator edited, in the order price, stock, availability. The stock goes as typed; an emptied
 * stock field sends no stock.
 */
export function quickEditUpdate(itemId: string, edits: RowEdits): QuickEditUpdate {
  const id = Math.floor(Number(itemId));
  if (!(id > 0) || !Number.isSafeInteger(id)) return { ok: false, message: 'Select a valid product before saving.' };
  const body: QuickEditBody = {};
  if (edits.price !== undefined) {
    const price = edits.price.trim() === '' ? 0 : Number(edits.price);
    body.price = Number.isFinite(price) && price >= 0 ? price : 0;
  }
  if (edits.stock !== undefined && edits.stock.trim() !== '') {
    const stock = Number(edits.stock);
    if (!(Number.isFinite(stock) && stock >= 0)) return { ok: false, message: STOCK_REFUSED };
    body.stock = stock;
  }
  if (edits.available !== undefined) body.available = edits.available;
  if (Object.keys(body).length === 0) return { ok: false, message: NOTHING_CHANGED };
  return { ok: true, id, body };
}
