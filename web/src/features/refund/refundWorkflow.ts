// What a refund sends and what it gives back in cash, from the local receipt or the server's order.
import { positiveIntegerId } from '@/lib/ids';
import { isRecord } from '@/lib/records';
import { orderEnvelope } from '@/lib/orderRecord';
import type { ReceiptRecord } from '@/stores/receipts';
import { roundMoney } from '@/stores/money';

export const REFUND_REASONS = ['Customer complaint', 'Wrong item', 'Quality issue', 'Service delay', 'Manager decision', 'Other'] as const;
export type RefundReason = (typeof REFUND_REASONS)[number];
export type RefundMode = 'full' | 'partial';

export const INVALID_ORDER = 'Select a valid order before refunding.';
export const UNKNOWN_TOTAL = 'Cannot determine order total for full refund.';
export const NEED_AMOUNT = 'Enter a refund amount greater than zero.';

/** What is known of the order paid: its total and the part paid in cash. */
export interface PaidOrder {
  total: number;
  cashPaid: number;
}

export interface RefundPlan {
  orderId: number;
  amount: number;
  cashPart: number;
}

export const NOT_SYNCED = 'This sale has not reached the back office yet. Refund it once it has synced.';

/**
 * The back office's order the route names: a positive integer as given (12.5 is refused), else
 * the server order of the receipt known by that number (an order number such as A-0001, or the
 * local id of a sale rung up here); null when neither names one.
 */
export function refundOrderId(routeId: string, receipt?: ReceiptRecord): number | null {
  return positiveIntegerId(routeId) ?? positiveIntegerId(receipt?.serverOrderId);
}

/** A decimal field's number; empty or not a number is NaN. */
export function fieldNumber(text: string): number {
  return text.trim() === '' ? Number.NaN : Number(text.trim());
}

const isCash = (method: unknown) => typeof method === 'string' && method.trim().toLowerCase() === 'cash';
const amount = (value: unknown) => (typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : 0);

export function receiptPaid(receipt: ReceiptRecord): PaidOrder {
  const cashPaid = receipt.payments.filter((p) => isCash(p.method)).reduce((sum, p) => sum + amount(p.amount), 0);
  return { total: amount(receipt.total), cashPaid: roundMoney(cashPaid) };
}

/**
 * The server's order as paid: its total, and its cash payments (or the whole total when it names
 * cash as its one payment method without a payment list).
 */
export function serverOrderPaid(reply: unknown): PaidOrder | null {
  if (!isRecord(reply)) return null;
  const order = orderEnvelope(reply);
  const total = amount(order.total);
  if (Array.isArray(order.payments)) {
    const cash = order.payments.filter(isRecord).filter((p) => isCash(p.method)).reduce((sum, p) => sum + amount(p.amount), 0);
    return { total, cashPaid: roundMoney(cash) };
  }
  return { total, cashPaid: isCash(order.paymentMethod) ? total : 0 };
}

/** Checks a refund in the order the screen reports them and works out its amounts. */
export function planRefund(input: { routeId: string; mode: RefundMode; amountText: string; paid: PaidOrder | null; receipt?: ReceiptRecord }): RefundPlan {
  const orderId = refundOrderId(input.routeId, input.receipt);
  if (orderId === null) throw new Error(input.receipt ? NOT_SYNCED : INVALID_ORDER);
  let refund: number;
  if (input.mode === 'full') {
    if (!input.paid || input.paid.total <= 0) throw new Error(UNKNOWN_TOTAL);
    refund = input.paid.total;
  } else {
    refund = fieldNumber(input.amountText);
    // An amount that rounds to no cents is no refund either.
    if (!Number.isFinite(refund) || roundMoney(refund) <= 0) throw new Error(NEED_AMOUNT);
  }
  refund = roundMoney(refund);
  const cashPart = roundMoney(Math.min(refund, input.paid?.cashPaid ?? 0));
  return { orderId, amount: refund, cashPart };
}
