import { messageOr } from '@/api/errors';
import { roundMoney } from '@/stores/money';
import { finalizeBody, type Tender } from './tenders';

export interface SettleDeps {
  /** Debits a gift card on the back office; rejects when the card is refused. */
  redeemGiftCard: (code: string, body: { amount: number }) => Promise<unknown>;
  chargeOrder: (orderId: number, body: { payment_method: string; amount_paid: number }) => Promise<unknown>;
  recordCashSale: (amount: number, reason: string) => void;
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

/**
 * Pays an order with its tenders: each gift card is debited on the back office first (a refusal
 * stops before the payment is recorded), then the payment is posted, then the cash taken is
 * recorded in the drawer, so the expected cash counts every cash tender.
 */
export async function settleTenders(orderIdParam: unknown, tenders: readonly Tender[], deps: SettleDeps): Promise<void> {
  const { orderId, body } = finalizeBody(orderIdParam, tenders);
  for (const [code, amount] of giftCardDebits(tenders)) {
    if (code === '') throw new GiftCardRefused('Enter the gift card code.');
    try {
      await deps.redeemGiftCard(code, { amount });
    } catch (failure) {
      throw new GiftCardRefused(messageOr(failure, `Gift card ${code} was not accepted.`));
    }
  }
  await deps.chargeOrder(orderId, body);
  const cash = cashTaken(tenders);
  if (cash > 0) deps.recordCashSale(cash, String(orderId));
}
