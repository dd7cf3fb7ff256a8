import { positiveIntegerId } from '@/lib/ids';
import { roundMoney } from '@/stores/money';

export type TenderMethod = 'cash' | 'card' | 'gift_card' | 'other';

export interface Tender {
  id: string;
  method: TenderMethod;
  amount: number;
  createdAt: string;
  /** The card a gift-card tender is taken from. */
  giftCardCode?: string;
}

/** What is still owed below which the order counts as covered. */
export const COVERED_BELOW = 0.001;

export function newTenderId(): string {
  const bytes = new Uint8Array(6);
  crypto.getRandomValues(bytes);
  return `p_${Array.from(bytes, (byte) => (byte % 36).toString(36)).join('')}`;
}

export interface TenderTotals {
  total: number;
  paid: number;
  remaining: number;
}

export function tenderTotals(orderTotal: number, tip: number, tenders: readonly Tender[]): TenderTotals {
  const total = roundMoney(orderTotal + tip);
  const paid = roundMoney(tenders.reduce((sum, tender) => sum + tender.amount, 0));
  return { total, paid, remaining: Math.max(0, roundMoney(total - paid)) };
}

/**
 * The amount "Add Payment" takes: the field's number, or everything remaining when it is empty;
 * never more than remains, so no change is ever due here. Null when there is nothing to add.
 */
export function tenderAmount(fieldText: string, remaining: number): number | null {
  const amount = fieldText.trim() === '' ? remaining : Number(fieldText);
  if (!Number.isFinite(amount) || amount <= 0) return null;
  return Math.min(amount, remaining);
}

export class FinalizeError extends Error {}

/** The payment body for the tenders: the method that took the most, and their whole sum. */
export function finalizeBody(orderIdParam: unknown, tenders: readonly Tender[]): { orderId: number; body: { payment_method: string; amount_paid: number } } {
  const orderId = positiveIntegerId(orderIdParam);
  if (orderId === null) throw new FinalizeError('Select a valid order before charging.');
  if (tenders.length === 0) throw new FinalizeError('Add at least one payment before charging.');
  const byMethod = new Map<string, number>();
  let sum = 0;
  for (const tender of tenders) {
    const amount = Number.isFinite(tender.amount) && tender.amount > 0 ? tender.amount : 0;
    sum += amount;
    byMethod.set(tender.method, (byMethod.get(tender.method) ?? 0) + amount);
  }
  if (sum <= 0) throw new FinalizeError('Payment amounts must be greater than zero.');
  let method = '';
  let largest = -1;
  // Map order is the order of each method's first tender, so the earlier method wins a tie.
  for (const [name, total] of byMethod) {
    if (total > largest + 1e-9) {
      method = name;
      largest = total;
    }
  }
  return { orderId, body: { payment_method: method, amount_paid: roundMoney(sum) } };
}
