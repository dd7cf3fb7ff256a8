import { describe, expect, it, vi } from 'vitest';
import { cashTaken, giftCardDebits, GiftCardRefused, settleTenders } from '../settleTenders';
import type { Tender, TenderMethod } from '../tenders';

let next = 0;
const tender = (method: TenderMethod, amount: number, giftCardCode?: string): Tender => ({
  id: `p_${(next += 1)}`, method, amount, createdAt: '2026-12-16T12:00:00.000Z', ...(giftCardCode ? { giftCardCode } : {}),
});

function deps(redeem: (code: string, body: { amount: number }) => Promise<unknown> = async () => ({})) {
  const calls: string[] = [];
  return {
    calls,
    redeemGiftCard: vi.fn(async (code: string, body: { amount: number }) => {
      calls.push(`redeem ${code} ${body.amount}`);
      return redeem(code, body);
    }),
    chargeOrder: vi.fn(async (orderId: number, body: { payment_method: string; amount_paid: number }) => {
      calls.push(`charge ${orderId} ${body.payment_method} ${body.amount_paid}`);
    }),
    recordCashSale: vi.fn((amount: number, reason: string) => void calls.push(`drawer ${amount} ${reason}`)),
  };
}

describe('settling the tenders of an order', () => {
  it('records the cash part of a split tender in the drawer after the payment', async () => {
    const d = deps();
    await settleTenders('12', [tender('cash', 20.1), tender('card', 25), tender('cash', 4.8)], d);
    expect(d.calls).toEqual(['charge 12 card 49.9', 'drawer 24.9 12']);
  });

  it('records no drawer movement without a cash tender', async () => {
    const d = deps();
    await settleTenders('12', [tender('card', 30), tender('other', 20)], d);
    expect(d.recordCashSale).not.toHaveBeenCalled();
  });

  it('debits each gift card once on the back office before the payment is recorded', async () => {
    const d = deps();
    await settleTenders('7', [tender('gift_card', 10, 'HLC-1'), tender('cash', 15), tender('gift_card', 5.5, 'HLC-2'), tender('gift_card', 2.25, 'HLC-1')], d);
    expect(d.calls).toEqual(['redeem HLC-1 12.25', 'redeem HLC-2 5.5', 'charge 7 gift_card 32.75', 'drawer 15 7']);
  });

  it('stops at a refused gift card: no payment, no cash in the drawer', async () => {
    const d = deps(() => Promise.reject({ status: 422, code: 'VALIDATION', message: 'Gift card HLC-2 holds only 7.50', cause: null }));
    const paying = settleTenders('7', [tender('cash', 10), tender('gift_card', 20, 'HLC-2')], d);
    await expect(paying).rejects.toEqual(new GiftCardRefused('Gift card HLC-2 holds only 7.50'));
    expect(d.chargeOrder).not.toHaveBeenCalled();
    expect(d.recordCashSale).not.toHaveBeenCalled();
  });

  it('refuses a gift-card tender without a code before asking anyone', async () => {
    const d = deps();
    await expect(settleTenders('7', [tender('gift_card', 20)], d)).rejects.toThrow('Enter the gift card code.');
    expect(d.calls).toEqual([]);
  });

  it('checks the order and tenders before any card is debited', async () => {
    const d = deps();
    await expect(settleTenders('abc', [tender('gift_card', 20, 'HLC-1')], d)).rejects.toThrow('Select a valid order before charging.');
    expect(d.calls).toEqual([]);
  });

  it.each([
    [[tender('cash', 0.1), tender('cash', 0.2)], 0.3, []],
    [[tender('gift_card', 0.1, ' G '), tender('gift_card', 0.2, 'G')], 0, [['G', 0.3]]],
  ] as const)('sums in whole cents', (tenders, cash, debits) => {
    expect(cashTaken(tenders)).toBe(cash);
    expect(giftCardDebits(tenders)).toEqual(debits);
  });
});
