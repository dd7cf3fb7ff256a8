import { isRecord } from '@/lib/records';
import type { ReceiptItem, ReceiptPayment, ReceiptRecord } from '@/stores/receipts';
import { listOf } from '@/components/catalogue/readers';

type Raw = Record<string, unknown>;

const isFiniteNumber = (value: unknown): value is number => typeof value === 'number' && Number.isFinite(value);
const nonBlank = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

/** A value that stands for a time or an id: a trimmed non-empty text or a finite number. */
const usable = (value: unknown): string | number | undefined => (nonBlank(value) || isFiniteNumber(value) ? value : undefined);

function coerceNumber(value: unknown, fallback: number): number {
  if (typeof value === 'bigint') return Number(value);
  if (typeof value === 'object' && value !== null) return fallback;
  const number = Number(value);
  return Number.isFinite(number) ? number : fallback;
}

/** A server receipt completed before validation: the record's names filled from the reply's own. */
export function normalizeServerReceipt(reply: Raw): Raw {
  const id = nonBlank(reply.id) ? reply.id.trim() : isFiniteNumber(reply.id) ? String(reply.id) : '';
  const total = isFiniteNumber(reply.total) ? reply.total : 0;
  const printedAt = usable(reply.printedAt) ?? usable(reply.paidAt);
  let payments: unknown = [];
  if (Array.isArray(reply.payments)) payments = reply.payments;
  else if (reply.paymentMethod !== undefined && reply.paymentMethod !== null) {
    payments = [{
      id: `payment-${id}`,
      method: reply.paymentMethod,
      amount: total,
      createdAt: printedAt ?? new Date().toISOString(),
    }];
  }
  return {
    ...reply,
    id,
    orderId: reply.orderId ?? reply.orderNumber ?? id,
    total,
    customerName: reply.customerName,
    printedAt,
    items: Array.isArray(reply.items) ? reply.items : [],
    payments,
  };
}

class ReceiptShapeError extends Error {}

function idText(value: unknown, what: string): string {
  if (typeof value === 'string') return value;
  if (typeof value === 'number') return String(value);
  throw new ReceiptShapeError(`${what} must be a text or a number`);
}

const optionalText = (value: unknown): string | undefined => (typeof value === 'string' ? value : undefined);
const PAYMENT_METHODS = new Set(['cash', 'card', 'gift_card', 'other']);

function readItem(value: unknown): ReceiptItem {
  if (!isRecord(value)) throw new ReceiptShapeError('receipt item must be a record');
  if (value.name !== undefined && typeof value.name !== 'string') throw new ReceiptShapeError('item name must be a text');
  return { name: value.name ?? 'Item', qty: coerceNumber(value.qty, 1), price: coerceNumber(value.price, 0) };
}

function readPayment(value: unknown, now: string): ReceiptPayment {
  if (!isRecord(value)) throw new ReceiptShapeError('payment must be a record');
  const method = typeof value.method === 'string' && PAYMENT_METHODS.has(value.method) ? value.method : 'other';
  const payment: ReceiptPayment = {
    id: idText(value.id, 'payment id'),
    method,
    amount: coerceNumber(value.amount, 0),
    createdAt: typeof value.createdAt === 'string' ? value.createdAt : typeof value.createdAt === 'number' ? String(value.createdAt) : now,
  };
  const reference = optionalText(value.reference);
  if (reference !== undefined) payment.reference = reference;
  if (isFiniteNumber(value.tipAmount)) payment.tipAmount = value.tipAmount;
  return payment;
}

function readReceipt(value: unknown, now: string): ReceiptRecord {
  if (!isRecord(value)) throw new ReceiptShapeError('receipt must be a record');
  const normal = normalizeServerReceipt(value);
  const record: ReceiptRecord = {
    id: idText(normal.id, 'receipt id'),
    orderId: idText(normal.orderId, 'order id'),
    total: coerceNumber(normal.total, 0),
    printedAt: normal.printedAt === undefined ? now : String(normal.printedAt),
    items: (normal.items as unknown[]).map(readItem),
    payments: (normal.payments as unknown[]).map((payment) => readPayment(payment, now)),
  };
  const customerName = optionalText(normal.customerName);
  if (customerName !== undefined) record.customerName = customerName;
  // The number the back office gave the order, and its figures, when the reply has them.
  if (nonBlank(normal.orderNumber)) record.orderNumber = normal.orderNumber.trim();
  for (const [from, to] of [['subtotal', 'subtotal'], ['tax', 'taxAmount'], ['tip', 'tipAmount'], ['discount', 'discountAmount']] as const) {
    if (isFiniteNumber(normal[from])) record[to] = normal[from];
  }
  if (typeof normal.emailed === 'boolean') record.emailed = normal.emailed;
  return record;
}

/**
 * The server's receipt list read into receipt records, or null when one element does not fit at
 * all (a non-record element, an id or item name of the wrong kind): then the whole list fails.
 */
export function readServerReceipts(list: unknown[]): ReceiptRecord[] | null {
  const now = new Date().toISOString();
  try {
    return list.map((element) => readReceipt(element, now));
  } catch (failure) {
    if (failure instanceof ReceiptShapeError) return null;
    throw failure;
  }
}

/** The reply's `receipts` list, else its `data` list, else none. */
export function receiptListOf(reply: unknown): unknown[] {
  return listOf(reply, 'receipts', 'data');
}
