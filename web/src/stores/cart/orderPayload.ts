import { positiveIntegerId } from '@/lib/ids';
import type { CartLine } from '@/stores/cart/cartStore';

export type PaymentMethodId = 'card' | 'cash' | 'qr';

/** One cart line as the order create sends it. */
export type OrderCreateItem = {
  /** A menu item line's item; a combo line sends `combo_id` instead, so no item's stock is taken for it. */
  menu_item_id?: number;
  combo_id?: number;
  name: string;
  quantity: number;
  unit_price: number;
  discount_pct: number;
  tax_rate: number;
  notes: string;
  /** Sent only when the line has them, so the back office prices the line as the screen does. */
  discount_amount?: number;
  modifiers?: Array<{ id: string | number; name: string; price_delta: number }>;
};

/**
 * The body of POST /pos/orders (keys sent as written). The same record is what the offline
 * order queue keeps and replays unchanged.
 */
export type OrderCreatePayload = {
  location_id?: number;
  table_id?: number;
  type?: string;
  customer_id?: number;
  customer_name?: string;
  payment_method?: PaymentMethodId;
  notes?: string;
  items: OrderCreateItem[];
};

/** What the payload is built from: the cart's fields and the terminal's context. */
export interface OrderSource {
  items: readonly CartLine[];
  tableId: unknown;
  orderType: unknown;
  customerId: unknown;
  customerName: unknown;
  notes: unknown;
  locationId: unknown;
  tablesEnabled: boolean;
}

/**
 * `checkout` sends quantities and prices as the cart holds them, `type` only when non-empty, and
 * the payment method; `terminal` ("Complete Order") normalises each line, always sends `type`
 * and never a payment method.
 */
export type OrderForm = { kind: 'checkout'; paymentMethod: PaymentMethodId } | { kind: 'terminal' };

const numberOr = (value: unknown, fallback: number): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;

function itemOf(line: CartLine, form: OrderForm): OrderCreateItem {
  const terminal = form.kind === 'terminal';
  const quantity = terminal ? (Number.isInteger(line.quantity) && line.quantity > 0 ? line.quantity : 1) : line.quantity;
  const unitPrice = terminal ? (numberOr(line.unitPrice, -1) >= 0 ? line.unitPrice : 0) : line.unitPrice;
  const item: OrderCreateItem = {
    ...(line.comboId !== undefined ? { combo_id: line.comboId } : { menu_item_id: line.productId }),
    name: line.name,
    quantity,
    unit_price: unitPrice,
    discount_pct: numberOr(line.discountPct, 0),
    tax_rate: numberOr(line.taxRate, 0),
    notes: typeof line.notes === 'string' ? line.notes : '',
  };
  if (!(item.discount_pct > 0) && numberOr(line.discountAmount, 0) > 0) item.discount_amount = line.discountAmount;
  if (line.modifiers.length > 0) item.modifiers = line.modifiers.map((m) => ({ id: m.id, name: m.name, price_delta: m.priceDelta }));
  return item;
}

export function buildOrderCreatePayload(source: OrderSource, form: OrderForm): OrderCreatePayload {
  const payload: Omit<OrderCreatePayload, 'items'> = {};
  const locationId = positiveIntegerId(source.locationId);
  if (locationId !== null) payload.location_id = locationId;
  if (source.tablesEnabled) {
    const tableId = positiveIntegerId(source.tableId);
    if (tableId !== null) payload.table_id = tableId;
  }
  const orderType = typeof source.orderType === 'string' ? source.orderType : '';
  if (form.kind === 'terminal' || orderType !== '') payload.type = orderType;
  const customerId = positiveIntegerId(source.customerId);
  if (customerId !== null) payload.customer_id = customerId;
  if (typeof source.customerName === 'string' && source.customerName !== '') payload.customer_name = source.customerName;
  if (form.kind === 'checkout') payload.payment_method = form.paymentMethod;
  payload.notes = typeof source.notes === 'string' ? source.notes : '';
  return { ...payload, items: source.items.map((line) => itemOf(line, form)) };
}
