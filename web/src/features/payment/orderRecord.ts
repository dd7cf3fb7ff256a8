// Stand-in for the shared order reader until the order list's module is in the tree: reads the
// members the payment screens show, with the same tolerant rules.
import { isRecord } from '@/stores/persist';

export interface OrderLine {
  id: string;
  name: string;
  price: number;
  quantity: number;
  sku?: string;
  notes?: string;
  total?: number;
}

export interface OrderRecord {
  id: string;
  items: OrderLine[];
  subtotal: number;
  tax: number;
  tip: number;
  total: number;
  number?: string;
}

const amount = (...values: unknown[]): number => {
  const value = values.find((v) => v !== undefined && v !== null);
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : 0;
};
const text = (value: unknown): string | undefined => {
  if (typeof value !== 'string') return undefined;
  const trimmed = value.trim();
  return trimmed === '' ? undefined : trimmed;
};
const idText = (value: unknown): string | undefined =>
  typeof value === 'number' ? (Number.isFinite(value) && value > 0 ? String(Math.trunc(value)) : undefined) : text(value);

function lineOf(raw: Record<string, unknown>): OrderLine {
  const id = idText(raw.id) ?? '';
  const quantity = [raw.quantity, raw.qty].find((v) => v !== undefined && v !== null);
  const line: OrderLine = {
    id,
    name: text(raw.name) ?? text(raw.itemName) ?? text(raw.menuItemName) ?? (id ? `Item #${id}` : 'Item'),
    price: amount(raw.price, raw.unitPrice),
    quantity: typeof quantity === 'number' && Number.isFinite(quantity) && quantity > 0 ? Math.trunc(quantity) : 0,
  };
  const sku = text(raw.sku);
  if (sku) line.sku = sku;
  const notes = text(raw.notes);
  if (notes) line.notes = notes;
  const total = [raw.total, raw.lineTotal].find((v) => v !== undefined && v !== null);
  if (typeof total === 'number' && Number.isFinite(total) && total >= 0) line.total = total;
  return line;
}

/** One order from a reply holding it (itself, or under `order`), or null. */
export function normalizeOrder(reply: unknown): OrderRecord | null {
  const raw = isRecord(reply) && isRecord(reply.order) ? reply.order : reply;
  if (!isRecord(raw)) return null;
  const id = idText(raw.id);
  if (!id) return null;
  const record: OrderRecord = {
    id,
    items: Array.isArray(raw.items) ? raw.items.filter(isRecord).map(lineOf) : [],
    subtotal: amount(raw.subtotal),
    tax: amount(raw.tax, raw.taxAmount),
    tip: amount(raw.tip, raw.tipAmount),
    total: amount(raw.total),
  };
  const number = text(raw.number) ?? text(raw.orderNumber);
  if (number) record.number = number;
  return record;
}
