// The order vocabulary every screen shares: status words, and the readers that turn any reply
// holding orders into OrderRecord values.
import { amountOf, idText, listAt, optionalAmountOf, textOf, type Reply } from './readers';
import { isRecord } from '@/lib/records';

export const orderStatuses = [
  'pending', 'confirmed', 'preparing', 'ready', 'served', 'paid',
  'cancelled', 'voided', 'refunded', 'held', 'open', 'sent',
] as const;

export type OrderStatus = (typeof orderStatuses)[number];

export type BadgeTone = 'blue' | 'sky' | 'amber' | 'teal' | 'lime' | 'emerald' | 'red' | 'purple' | 'neutral';

export const statusLabels: Readonly<Record<OrderStatus, string>> = {
  pending: 'Pending', confirmed: 'Confirmed', preparing: 'Preparing', ready: 'Ready', served: 'Served', paid: 'Paid',
  cancelled: 'Cancelled', voided: 'Voided', refunded: 'Refunded', held: 'Held', open: 'Open', sent: 'Submitted',
};

export const statusBadges: Readonly<Record<OrderStatus, BadgeTone>> = {
  pending: 'blue', confirmed: 'sky', preparing: 'amber', ready: 'teal', served: 'lime', paid: 'emerald',
  cancelled: 'red', voided: 'red', refunded: 'purple', held: 'neutral', open: 'blue', sent: 'amber',
};

const CLOSED: ReadonlySet<OrderStatus> = new Set(['paid', 'cancelled', 'voided', 'refunded']);

/** An order in an open status can still be voided. */
export function isOpenStatus(status: OrderStatus): boolean {
  return !CLOSED.has(status);
}

export function readStatus(value: unknown): OrderStatus {
  const word = typeof value === 'string' ? value.trim() : '';
  return (orderStatuses as readonly string[]).includes(word) ? (word as OrderStatus) : 'pending';
}

export interface OrderLine {
  id: string;
  name: string;
  price: number;
  quantity: number;
  sku?: string;
  status?: string;
  notes?: string;
  total?: number;
}

export interface OrderRecord {
  id: string;
  status: OrderStatus;
  items: OrderLine[];
  subtotal: number;
  tax: number;
  tip: number;
  discount: number;
  total: number;
  createdAt: string;
  number?: string;
  tableNumber?: string;
  updatedAt?: string;
  paidAt?: string;
  notes?: string;
}

/** Sets each optional member only when the reply gave it. */
function withOptional<T extends object>(target: T, members: Partial<Record<keyof T, string | number | undefined>>): T {
  for (const [key, value] of Object.entries(members)) if (value !== undefined) (target as Record<string, unknown>)[key] = value;
  return target;
}

function readLine(entry: Reply): OrderLine {
  const id = idText(entry.id) ?? '';
  const quantity = entry.quantity ?? entry.qty;
  const line: OrderLine = {
    id,
    name: textOf(entry, 'name', 'itemName', 'menuItemName') ?? (id !== '' ? `Item #${id}` : 'Item'),
    price: amountOf(entry, 'price', 'unitPrice'),
    quantity: typeof quantity === 'number' && Number.isFinite(quantity) && quantity > 0 ? Math.trunc(quantity) : 0,
  };
  return withOptional(line, {
    sku: textOf(entry, 'sku'),
    status: textOf(entry, 'status'),
    notes: textOf(entry, 'notes'),
    total: optionalAmountOf(entry, 'total', 'lineTotal'),
  });
}

/** One order read by the field rules, or null when it has no usable id. */
export function readOrder(entry: unknown): OrderRecord | null {
  if (!isRecord(entry)) return null;
  const id = idText(entry.id);
  if (id === undefined) return null;
  const order: OrderRecord = {
    id,
    status: readStatus(entry.status),
    items: Array.isArray(entry.items) ? entry.items.filter(isRecord).map(readLine) : [],
    subtotal: amountOf(entry, 'subtotal'),
    tax: amountOf(entry, 'tax', 'taxAmount'),
    tip: amountOf(entry, 'tip', 'tipAmount'),
    discount: amountOf(entry, 'discount', 'discountAmount'),
    total: amountOf(entry, 'total'),
    createdAt: textOf(entry, 'createdAt') ?? new Date().toISOString(),
  };
  return withOptional(order, {
    number: textOf(entry, 'number', 'orderNumber'),
    tableNumber: textOf(entry, 'tableNumber'),
    updatedAt: textOf(entry, 'updatedAt'),
    paidAt: textOf(entry, 'paidAt'),
    notes: textOf(entry, 'notes'),
  });
}

const LIST_PATHS = [['orders'], ['data', 'orders'], ['data', 'data'], ['data']] as const;

/** Every order of a reply: the reply itself, `orders`, `data.orders`, `data.data` or `data`. */
export function normalizeOrderList(reply: unknown): OrderRecord[] {
  return listAt(reply, LIST_PATHS).map(readOrder).filter((order): order is OrderRecord => order !== null);
}

/** The one order of a reply: `order`, `data.order`, `data.data`, or the reply itself with a usable id. */
export function normalizeOrder(reply: unknown): OrderRecord | null {
  return isRecord(reply) ? readOrder(orderEnvelope(reply)) : null;
}

/** Where a reply keeps its one order: `order`, `data.order`, `data.data`, else the reply itself. */
export function orderEnvelope(reply: Reply): Reply {
  const data = isRecord(reply.data) ? reply.data : undefined;
  return [reply.order, data?.order, data?.data].find(isRecord) ?? reply;
}

/** The number an operator reads: the order number, else the id. */
export function orderLabel(order: Pick<OrderRecord, 'id' | 'number'>): string {
  return order.number ?? order.id;
}
