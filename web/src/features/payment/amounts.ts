import type { CartData } from '@/stores/cart/cartStore';
import { lineTotal, orderDiscountAmount, subtotal as linesSubtotal, total as cartTotal } from '@/stores/cart/pricing';
import { roundMoney } from '@/stores/money';

export interface CheckoutAmounts {
  subtotal: number;
  tax: number;
  tip: number;
  total: number;
  /** The terminal-wide rate in whole percent, as the "Tax (r%)" label shows it. */
  taxPercent: number;
}

type PricedCart = Pick<CartData, 'items' | 'orderDiscount' | 'tipAmount' | 'payments'>;

/**
 * The sale's amounts, computed as the terminal's order panel computes them: the cart's own
 * amount (lines with their own tax) as Subtotal; the terminal-wide rate only on lines that carry
 * no rate of their own, after the order discount; then the tip. Each row is rounded to cents so
 * the rows shown always add up to the Total that is charged.
 */
export function checkoutAmounts(cart: PricedCart, taxRate: number, tip: number): CheckoutAmounts {
  const rate = Number.isFinite(taxRate) && taxRate > 0 ? taxRate : 0;
  const lines = linesSubtotal(cart);
  const afterDiscount = lines > 0 ? (lines - orderDiscountAmount(cart)) / lines : 0;
  const untaxed = cart.items.filter((line) => !(line.taxRate > 0)).reduce((sum, line) => sum + lineTotal(line), 0);
  const subtotal = roundMoney(cartTotal(cart));
  const tax = roundMoney(untaxed * afterDiscount * rate);
  const tipAmount = roundMoney(tip);
  return { subtotal, tax, tip: tipAmount, total: roundMoney(subtotal + tax + tipAmount), taxPercent: Math.round(rate * 100) };
}

export interface CashTender {
  received: number;
  canCharge: boolean;
  /** Present only when the tender covers the Total. */
  change?: number;
}

export function computeCashTender(receivedText: string, total: number): CashTender {
  const read = receivedText.trim() === '' ? Number.NaN : Number(receivedText);
  const received = Number.isFinite(read) && read > 0 ? read : 0;
  const due = roundMoney(total);
  const canCharge = due > 0 && received >= due - 1e-9;
  if (!canCharge) return { received, canCharge };
  return { received, canCharge, change: roundMoney(received - due) };
}

/** `local-` and the time in base 36: the visit's order number until the server gives one. */
export function makeLocalOrderId(now = Date.now()): string {
  return `local-${now.toString(36)}`;
}

/** Whole currency units of the Total, one point each. */
export function loyaltyPoints(total: number): number {
  return Math.max(0, Math.floor(roundMoney(total)));
}

export function qrCheckoutLink(origin: string, reference: string, total: number): string {
  return `${origin}/checkout?ref=${encodeURIComponent(reference)}&amount=${roundMoney(total).toFixed(2)}`;
}
