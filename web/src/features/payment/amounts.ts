import { orderAmounts } from '@/features/pos/orderAmounts';
import { roundMoney } from '@/stores/money';

export interface CheckoutAmounts {
  subtotal: number;
  tax: number;
  tip: number;
  total: number;
  /** The terminal-wide rate in whole percent, as the "Tax (r%)" label shows it. */
  taxPercent: number;
}

/**
 * The sale's amounts exactly as the terminal's order panel shows them (Subtotal, the
 * terminal-wide tax), with the tip on top; the Total is what is charged.
 */
export function checkoutAmounts(cart: Parameters<typeof orderAmounts>[0], taxRate: number, tip: number): CheckoutAmounts {
  const shown = orderAmounts(cart, taxRate);
  const tipAmount = roundMoney(tip);
  return { ...shown, tip: tipAmount, total: roundMoney(shown.total + tipAmount) };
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
  // Cents to the nearest whole, halves upwards; the 15-digit step drops binary noise (7.659999…).
  const change = Math.round(Number(((received - due) * 100).toPrecision(15))) / 100;
  return { received, canCharge, change: change === 0 ? 0 : change };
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
