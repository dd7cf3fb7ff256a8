import type { CartData, CartLine } from '@/stores/cart/cartStore';

/** One line of an order created at POST /pos/orders. */
export type OrderItemPayload = {
  menu_item_id: number;
  name: string;
  quantity: number;
  unit_price: number;
  discount_pct: number;
  tax_rate: number;
  notes: string;
};

/** The body of POST /pos/orders as the terminal sends it (no payment: the order is saved unpaid). */
export type TerminalOrderPayload = {
  location_id?: number;
  table_id?: number;
  type: string;
  customer_id?: number;
  customer_name?: string;
  notes: string;
  items: OrderItemPayload[];
};

/** A positive integer given as a number or as a text that is one after trimming, else undefined. */
export function positiveInteger(value: unknown): number | undefined {
  if (typeof value === 'number') return Number.isSafeInteger(value) && value > 0 ? value : undefined;
  if (typeof value !== 'string' || !/^\d+$/.test(value.trim())) return undefined;
  const number = Number(value.trim());
  return Number.isSafeInteger(number) && number > 0 ? number : undefined;
}

const finiteOr = (value: unknown, fallback: number) => (typeof value === 'number' && Number.isFinite(value) ? value : fallback);

function itemOf(line: CartLine): OrderItemPayload {
  const unitPrice = finiteOr(line.unitPrice, 0);
  return {
    menu_item_id: line.productId,
    name: line.name,
    quantity: positiveInteger(line.quantity) ?? 1,
    unit_price: unitPrice >= 0 ? unitPrice : 0,
    discount_pct: finiteOr(line.discountPct, 0),
    tax_rate: finiteOr(line.taxRate, 0),
    notes: line.notes ?? '',
  };
}

type PayloadCart = Pick<CartData, 'items' | 'tableId' | 'orderType' | 'customerId' | 'customerName' | 'notes'>;

export function buildTerminalOrderPayload(cart: PayloadCart, locationId: unknown, tablesOn: boolean): TerminalOrderPayload {
  const payload: Partial<TerminalOrderPayload> = {};
  const location = positiveInteger(locationId);
  if (location !== undefined) payload.location_id = location;
  const table = tablesOn ? positiveInteger(cart.tableId) : undefined;
  if (table !== undefined) payload.table_id = table;
  payload.type = cart.orderType;
  const customer = positiveInteger(cart.customerId);
  if (customer !== undefined) payload.customer_id = customer;
  if (cart.customerName) payload.customer_name = cart.customerName;
  payload.notes = cart.notes;
  payload.items = cart.items.map(itemOf);
  return payload as TerminalOrderPayload;
}

/** The new order's id from a create reply: `id`, else `orderId`, as a positive integer. */
export function createdOrderId(reply: unknown): number | undefined {
  if (reply === null || typeof reply !== 'object') return undefined;
  const record = reply as Record<string, unknown>;
  return positiveInteger(record.id) ?? positiveInteger(record.orderId);
}
