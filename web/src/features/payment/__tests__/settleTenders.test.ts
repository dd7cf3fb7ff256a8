import { beforeEach, describe, expect, it, vi } from 'vitest';
import { useGiftCardDebitsStore } from '@/stores/giftCardDebits';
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
    debits: useGiftCardDebitsStore.getState(),
  };
}
const kept = () => useGiftCardDebitsStore.getState().debits.map((d) => [d.code, d.amount, d.orderId, d.orderNumber, d.uncertain ?? false]);
const refusal = (message: string, status = 422) => ({ status, code: status === 0 ? 'NETWORK_ERROR' : 'VALIDATION', message, cause: null });

beforeEach(() => useGiftCardDebitsStore.setState({ debits: [] }));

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

  it('debits a card once when the payment is refused and then tried again', async () => {
    const d = deps();
    d.chargeOrder.mockRejectedValueOnce(refusal('The payment was declined', 402));
    const tenders = [tender('gift_card', 5, 'HLC-1'), tender('card', 7.5)];
    await expect(settleTenders('7', tenders, d, 'A-0007')).rejects.toMatchObject({ message: 'The payment was declined' });
    expect(kept()).toEqual([['HLC-1', 5, 7, 'A-0007', false]]);
    await settleTenders('7', tenders, d, 'A-0007');
    expect(d.calls).toEqual(['redeem HLC-1 5', 'charge 7 card 12.5']);
    expect(d.chargeOrder).toHaveBeenCalledTimes(2);
    // Paid: the debit is spent and no longer waits.
    expect(kept()).toEqual([]);
  });

  it('keeps the first card debited and says so when the second is refused; paying later uses it', async () => {
    const d = deps((code) => (code === 'HLC-2' ? Promise.reject(refusal('Gift card HLC-2 holds only 2.00')) : Promise.resolve({})));
    const paying = settleTenders('7', [tender('gift_card', 5, 'HLC-1'), tender('gift_card', 5, 'HLC-2')], d, 'A-0007');
    await expect(paying).rejects.toEqual(new GiftCardRefused(
      'Gift card HLC-2 holds only 2.00 Already debited for this order: HLC-1 (5.00); used when the order is paid, or settle it on Gift Cards.',
    ));
    expect(kept()).toEqual([['HLC-1', 5, 7, 'A-0007', false]]);
    expect(d.chargeOrder).not.toHaveBeenCalled();
    await settleTenders('7', [tender('gift_card', 5, 'HLC-1'), tender('cash', 5)], d, 'A-0007');
    expect(d.calls).toEqual(['redeem HLC-1 5', 'redeem HLC-2 5', 'charge 7 gift_card 10', 'drawer 5 7']);
  });

  it('never debits a kept card with another amount, nor a card whose debit got no answer', async () => {
    const d = deps(() => Promise.reject(refusal('Failed to fetch', 0)));
    await expect(settleTenders('7', [tender('gift_card', 5, 'HLC-1')], d)).rejects.toThrow(/^Failed to fetch/);
    expect(kept()).toEqual([['HLC-1', 5, 7, '7', true]]);
    await expect(settleTenders('7', [tender('gift_card', 5, 'HLC-1')], d)).rejects.toThrow(
      'Gift card HLC-1 may already have been debited 5.00 for this order: check its balance and settle that debit on Gift Cards first.',
    );
    // The operator found it debited: it now counts as given.
    useGiftCardDebitsStore.getState().settle(useGiftCardDebitsStore.getState().debits[0]?.id ?? '', true);
    await expect(settleTenders('7', [tender('gift_card', 4, 'HLC-1')], d)).rejects.toThrow(
      'Gift card HLC-1 already gave 5.00 to this order: tender 5.00 from it, or settle that debit on Gift Cards first.',
    );
    expect(d.redeemGiftCard).toHaveBeenCalledTimes(1);
    expect(d.chargeOrder).not.toHaveBeenCalled();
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
