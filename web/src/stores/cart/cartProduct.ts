export interface CartModifier {
  id: string | number;
  name: string;
  priceDelta: number;
  [extra: string]: unknown;
}

export interface CartProduct {
  id: string | number;
  productId: number;
  name: string;
  sku?: string;
  barcode?: string;
  unitPrice: number;
  price: number;
  taxRate?: number;
  comboId?: number;
  modifiers?: CartModifier[];
  variantName?: string;
  /** A kitchen instruction the line comes back with (a held line's note). */
  notes?: string;
}

/** The catalogue fields a conversion reads. */
export interface MenuItemLike {
  id: unknown;
  name: string;
  sku?: string;
  barcode?: string;
  price: number;
  taxRate?: number;
}

export interface ComboLike {
  id: unknown;
  name: string;
  price: number;
}

/** A whole number above 0, given as a number or as a text holding one (white space ignored). */
function catalogueId(id: unknown): number | null {
  const text = typeof id === 'number' ? String(id) : typeof id === 'string' ? id.trim() : '';
  if (!/^\d+$/.test(text)) return null;
  const value = Number(text);
  return Number.isSafeInteger(value) && value > 0 ? value : null;
}

export function toCartProduct(item: MenuItemLike): CartProduct {
  const productId = catalogueId(item.id);
  if (productId === null) throw new Error('Select a valid menu item before adding it.');
  return {
    id: item.id as string | number,
    productId,
    name: item.name,
    sku: item.sku,
    barcode: item.barcode,
    unitPrice: item.price,
    price: item.price,
    taxRate: item.taxRate,
  };
}

export function comboToCartProduct(combo: ComboLike): CartProduct {
  const comboId = catalogueId(combo.id);
  if (comboId === null) throw new Error('Select a valid combo before adding it.');
  return { id: `combo_${comboId}`, productId: comboId, comboId, name: combo.name, unitPrice: combo.price, price: combo.price };
}
