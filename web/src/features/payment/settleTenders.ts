import { messageOr } from '@/api/errors';
import { isRetryable } from '@/stores/queues/failures';
import type { GiftCardDebit } from '@/stores/giftCardDebits';
import { roundMoney } from '@/stores/money';
import { finalizeBody, type Tender } from './tenders';

/** The gift-card debits kept with their orders (the store `pos-gift-card-debits`). */
export interface DebitBook {
  find: (orderId: number, code: string) => GiftCardDebit | undefined;
  forOrder: (orderId: number) => GiftCardDebit[];
  keep: (debit: Omit<GiftCardDebit, 'id' | 'at'>) => void;
  clearOrder: (orderId: number) => void;
}

export interface SettleDeps {
  /** Debits a gift card on the back office; rejects when the card is refused. */
  redeemGiftCard: (code: string, body: { amount: number }) => Promise<unknown>;
  chargeOrder: (orderId: number, body: { payment_method: string; amount_paid: number }) => Promise<unknown>;
  recordCashSale: (amount: number, reason: string) => void;
  debits: DebitBook;
}

/** A gift card the back office would not debit: the payment stops with its sentence. */
export class GiftCardRefused extends Error {}

/** The cash the tenders put into the drawer, in whole cents. */
export function cashTaken(tenders: readonly Tender[]): number {
  return roundMoney(tenders.reduce((sum, t) => sum + (t.method === 'cash' && t.amount > 0 ? t.amount : 0), 0));
}

/** What each gift card gives, one debit per card, in the order the cards were first tendered. */
export function giftCardDebits(tenders: readonly Tender[]): Array<[code: string, amount: number]> {
  const byCode = new Map<string, number>();
  for (const t of tenders) {
    if (t.method !== 'gift_card' || !(t.amount > 0)) continue;
    const code = t.giftCardCode?.trim() ?? '';
    byCode.set(code, (byCode.get(code) ?? 0) + t.amount);
  }
  return [...byCode].map(([code, amount]) => [code, roundMoney(amount)]);
}

const money = (amount: number) => amount.toFixed(2);

/** The sentence that tells the operator which debits stay with the order, unpaid. */
export function keptDebitsText(kept: readonly GiftCardDebit[]): string {
  if (kept.length === 0) return '';
  const cards = kept.map((d) => `${d.code} (${money(d.amount)})`).join(', ');
  return ` Already debited for this order: ${cards}; used when the order is paid, or settle it on Gift Cards.`;
}

/** A card debited earlier for this order is used as it was, never debited a second time. */
function reuse(kept: GiftCardDebit, amount: number): void {
  if (kept.uncertain) {
    throw new GiftCardRefused(`Gift card ${kept.code} may already have been debited ${money(kept.amount)} for this order: check its balance and settle that debit on Gift Cards first.`);
  }
  if (Math.abs(kept.amount - amount) >= 0.005) {
    throw new GiftCardRefused(`Gift card ${kept.code} already gave ${money(kept.amount)} to this order: tender ${money(kept.amount)} from it, or settle that debit on Gift Cards first.`);
  }
}

/**
 * Pays an order with its tenders: each gift card is debited on the back office first (a refusal
 * stops before the payment is recorded), then the payment is posted, then the cash taken is
 * recorded in the drawer, so the expected cash counts every cash tender. Each debit is kept with
 * the order until the payment goes through: trying again uses it and debits nothing twice.
 */
export async function settleTenders(orderIdParam: unknown, tenders: readonly Tender[], deps: SettleDeps, orderNumber?: string): Promise<void> {
  const { orderId, body } = finalizeBody(orderIdParam, tenders);
  const number = orderNumber ?? String(orderId);
  for (const [code, amount] of giftCardDebits(tenders)) {
    if (code === '') throw new GiftCardRefused('Enter the gift card code.');
    const kept = deps.debits.find(orderId, code);
    if (kept) {
      reuse(kept, amount);
      continue;
    }
    try {
      await deps.redeemGiftCard(code, { amount });
    } catch (failure) {
      // No answer: the card may have been debited; it stays on the books until the operator says.
      if (isRetryable(failure)) deps.debits.keep({ code, amount, orderId, orderNumber: number, uncertain: true });
      const reason = messageOr(failure, `Gift card ${code} was not accepted.`);
      throw new GiftCardRefused(`${reason}${keptDebitsText(deps.debits.forOrder(orderId))}`);
    }
    deps.debits.keep({ code, amount, orderId, orderNumber: number });
  }
  await deps.chargeOrder(orderId, body);
  deps.debits.clearOrder(orderId);
  const cash = cashTaken(tenders);
  if (cash > 0) deps.recordCashSale(cash, String(orderId));
}
