import { roundMoney } from '@/stores/money';

export interface CashTender {
  received: number;
  canCharge: boolean;
  /** Present only when the tender covers the Total. */
  change?: number;
}

/**
 * The tender is read to the cent (a third decimal rounds, halves up) before anything is compared,
 * recorded or printed, so the change always matches what was received less the Total.
 */
export function computeCashTender(receivedText: string, total: number): CashTender {
  const read = receivedText.trim() === '' ? Number.NaN : roundMoney(Number(receivedText));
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
