import type { AppContext } from '../app.ts';
import { HttpError } from '../http/reply.ts';
import type { Order, OrderItem, OrderModifier, OrderStatus } from '../store/sales-types.ts';
import { now, number, optionalId, round2, text } from './fields.ts';
import { announceMenuChange } from './menuEvents.ts';

export const ORDER_STATUSES: readonly OrderStatus[] = [
  'pending', 'confirmed', 'preparing', 'ready', 'served', 'paid', 'cancelled', 'voided', 'refunded', 'held', 'open', 'sent',
];

/** Settled orders accept no more changes to their lines or payment. */
export const SETTLED: readonly OrderStatus[] = ['paid', 'voided', 'refunded', 'cancelled'];

const BAR_CATEGORIES = new Set(['Coffee', 'Tea', 'Drinks']);

function orderItem(app: AppContext, raw: unknown, id: number, position: number): OrderItem {
  if (raw === null || typeof raw !== 'object' || Array.isArray(raw)) throw new HttpError(422, `items[${position}] must be an object`);
  const line = raw as Record<string, unknown>;
  const menuItemId = optionalId(line.menu_item_id);
  const comboId = optionalId(line.combo_id);
  if (comboId !== null && menuItemId !== null) throw new HttpError(422, `items[${position}] is either a menu item or a combo, not both`);
  const product = menuItemId === null ? undefined : app.store.data.menuItems.find((item) => item.id === menuItemId);
  if (menuItemId !== null && !product) throw new HttpError(422, `items[${position}].menu_item_id is not on the menu`);
  const combo = comboId === null ? undefined : app.store.data.combos.find((row) => row.id === comboId);
  if (comboId !== null && !combo) throw new HttpError(422, `items[${position}].combo_id is not a combo`);
  const name = text(line.name) || product?.name || combo?.name || '';
  if (name === '') throw new HttpError(422, `items[${position}].name is required`);
  const quantity = number(line, 'quantity', { above: 0 });
  const listed = product?.price ?? combo?.price;
  const unitPrice = number(line, line.unit_price !== undefined ? 'unit_price' : 'price', { min: 0, ...(listed !== undefined ? { fallback: listed } : {}) });
  const discountPct = number(line, 'discount_pct', { min: 0, fallback: 0 });
  if (discountPct > 100) throw new HttpError(422, `items[${position}].discount_pct must be at most 100`);
  const discountAmount = number(line, 'discount_amount', { min: 0, fallback: 0 });
  const taxRate = number(line, 'tax_rate', { min: 0, fallback: product?.tax_rate ?? 0 });
  const modifiers = orderModifiers(line.modifiers, position);
  const gross = (unitPrice + modifiers.reduce((sum, modifier) => sum + modifier.price_delta, 0)) * quantity;
  const net = discountPct > 0 ? gross * (1 - discountPct / 100) : gross - discountAmount;
  return {
    id,
    menu_item_id: menuItemId,
    combo_id: comboId,
    name,
    quantity,
    unit_price: unitPrice,
    discount_pct: discountPct,
    discount_amount: discountAmount,
    tax_rate: taxRate,
    modifiers,
    notes: text(line.notes),
    station: product && BAR_CATEGORIES.has(product.category) ? 'bar' : 'kitchen',
    kds_status: 'pending',
    total: round2(Math.max(0, net)),
  };
}

function orderModifiers(raw: unknown, position: number): OrderModifier[] {
  if (raw === undefined || raw === null) return [];
  if (!Array.isArray(raw)) throw new HttpError(422, `items[${position}].modifiers must be a list`);
  return raw.map((entry, index) => {
    if (entry === null || typeof entry !== 'object') throw new HttpError(422, `items[${position}].modifiers[${index}] must be an object`);
    const modifier = entry as Record<string, unknown>;
    const id = typeof modifier.id === 'number' || typeof modifier.id === 'string' ? modifier.id : null;
    return { id, name: text(modifier.name), price_delta: number(modifier, 'price_delta', { min: 0, fallback: 0 }) };
  });
}

/**
 * Sums the lines, then the order discount, tax on what remains (each line at its own rate, or at
 * its location's rate when it has none) and the tip; each figure rounded to cents once.
 */
export function price(app: AppContext, order: Order): void {
  const locations = app.store.data.locations;
  const location = locations.find((row) => row.id === order.location_id) ?? locations[0];
  const locationRate = location?.tax_rate ?? 0;
  const subtotal = round2(order.items.reduce((sum, item) => sum + item.total, 0));
  const discount =
    order.discount_type === 'percent' ? round2((subtotal * order.discount_value) / 100)
    : order.discount_type === 'fixed' ? Math.min(subtotal, round2(order.discount_value))
    : 0;
  const factor = subtotal > 0 ? (subtotal - discount) / subtotal : 0;
  const tax = round2(order.items.reduce((sum, item) => sum + item.total * factor * rateOf(item.tax_rate > 0 ? item.tax_rate : locationRate), 0));
  order.subtotal = subtotal;
  order.discount = discount;
  order.tax = tax;
  order.total = round2(subtotal - discount + tax + order.tip);
  order.updated_at = now();
}

// Tax rates are percentages (8 means 8 %), as the terminal's catalogue reads them.
function rateOf(rate: number): number {
  return rate / 100;
}

export function createOrder(app: AppContext, body: Record<string, unknown>): Order {
  const data = app.store.data;
  if (!Array.isArray(body.items) || body.items.length === 0) throw new HttpError(422, 'items must be a non-empty list');
  const id = app.store.nextId(data.orders);
  const items = body.items.map((raw, index) => orderItem(app, raw, id * 1000 + index + 1, index));
  const tableId = optionalId(body.table_id);
  if (tableId !== null && !data.tables.some((table) => table.id === tableId)) throw new HttpError(422, 'table_id is not a table');
  const customerId = optionalId(body.customer_id);
  if (customerId !== null && !data.customers.some((customer) => customer.id === customerId)) throw new HttpError(422, 'customer_id is not a customer');
  const status = text(body.status) as OrderStatus;
  const orderNumber = `A-${String(id).padStart(4, '0')}`;
  const created = now();
  const order: Order = {
    id,
    order_number: orderNumber,
    number: orderNumber,
    status: ORDER_STATUSES.includes(status) && !SETTLED.includes(status) ? status : 'pending',
    type: text(body.type) || text(body.order_type) || 'takeaway',
    location_id: optionalId(body.location_id),
    table_id: tableId,
    customer_id: customerId,
    customer_name: text(body.customer_name) || null,
    notes: text(body.notes),
    items,
    subtotal: 0,
    tax: 0,
    tip: number(body, 'tip', { min: 0, fallback: 0 }),
    discount: 0,
    discount_type: null,
    discount_value: 0,
    total: 0,
    refunded_amount: 0,
    payment_method: text(body.payment_method) || null,
    payments: [],
    splits: [],
    void_reason: null,
    refund_reason: null,
    created_at: created,
    updated_at: created,
  };
  price(app, order);
  data.orders.push(order);
  if (tableId !== null) setTableStatus(app, tableId, 'occupied');
  return order;
}

export function setTableStatus(app: AppContext, tableId: number | null, status: 'available' | 'occupied' | 'reserved'): void {
  const table = app.store.data.tables.find((row) => row.id === tableId);
  if (table) table.status = status;
}

/** The menu items an order sells: a menu item line its own item, a combo line each of its components. */
function soldProducts(app: AppContext, order: Order): { productId: number; quantity: number }[] {
  return order.items.flatMap((item) => {
    if (item.menu_item_id !== null) return [{ productId: item.menu_item_id, quantity: item.quantity }];
    const combo = item.combo_id === null ? undefined : app.store.data.combos.find((row) => row.id === item.combo_id);
    return (combo?.items ?? []).map((part) => ({ productId: part.menu_item_id, quantity: part.quantity * item.quantity }));
  });
}

/** Takes the sold quantities out of the location's stock and warns the owner when it runs low. */
export function takeStock(app: AppContext, order: Order, ownerId: number | null): void {
  const data = app.store.data;
  const branchId = order.location_id ?? data.locations[0]?.id ?? 1;
  const changed: number[] = [];
  for (const { productId, quantity } of soldProducts(app, order)) {
    const row = data.inventory.find((entry) => entry.branch_id === branchId && entry.product_id === productId);
    if (!row) continue;
    const before = row.quantity;
    row.quantity = Math.max(0, before - quantity);
    syncMenuStock(app, row.branch_id, row.product_id, row.quantity);
    changed.push(row.product_id);
    if (ownerId === null) continue;
    const product = data.menuItems.find((entry) => entry.id === row.product_id);
    const event = { product_id: row.product_id, product_name: product?.name, current_qty: row.quantity, threshold: row.low_stock_threshold };
    if (row.quantity === 0 && before > 0) app.realtime.publish(`owner:${ownerId}`, { type: 'pos:stock:out', ...event });
    else if (row.quantity <= row.low_stock_threshold && before > row.low_stock_threshold) {
      app.realtime.publish(`owner:${ownerId}`, { type: 'pos:stock:low', ...event });
    }
  }
  announceMenuChange(app, changed);
}

/** The catalogue shows the stock of the first location. */
export function syncMenuStock(app: AppContext, branchId: number, productId: number, quantity: number): void {
  if (branchId !== (app.store.data.locations[0]?.id ?? 1)) return;
  const product = app.store.data.menuItems.find((item) => item.id === productId);
  if (product) {
    product.stock = quantity;
    product.available = quantity > 0;
  }
}
