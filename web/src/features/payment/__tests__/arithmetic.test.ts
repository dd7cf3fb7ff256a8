// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { computeCashTender, loyaltyPoints, makeLocalOrderId, qrCheckoutLink } from '../amounts';
import { evenShares, matchServerLines, seatOf, splitGroups, splitOrderId } from '../splitRequest';
import { finalizeBody, tenderAmount, tenderTotals, type Tender } from '../tenders';
import { customTip, presetLabel } from '../tip';
import { line } from './fixtures';

describe('cash tender', () => {
  it.each([
    ['', 12.34, { received: 0, canCharge: false }],
    ['0', 12.34, { received: 0, canCharge: false }],
    ['12.33', 12.34, { received: 12.33, canCharge: false }],
    ['abc', 12.34, { received: 0, canCharge: false }],
    ['12.34', 12.34, { received: 12.34, canCharge: true, change: 0 }],
    ['20', 12.34, { received: 20, canCharge: true, change: 7.66 }],
    ['20', 12.340000000000002, { received: 20, canCharge: true, change: 7.66 }],
    ['5', 0, { received: 5, canCharge: false }],
    // Read to the cent before anything is compared, recorded or printed.
    ['20.005', 14.65, { received: 20.01, canCharge: true, change: 5.36 }],
    ['12.334', 12.34, { received: 12.33, canCharge: false }],
  ])('received %j for a Total of %d', (text, total, expected) => {
    expect(computeCashTender(text, total)).toEqual(expected);
  });
});

describe('checkout reckoning', () => {
  it('earns one point per whole unit of the Total', () => {
    expect([loyaltyPoints(0.99), loyaltyPoints(12.99), loyaltyPoints(20)]).toEqual([0, 12, 20]);
  });

  it('links the QR code to the payment host with the reference and the Total', () => {
    expect(qrCheckoutLink('https://pay.example', 'local-a b', 14.9)).toBe('https://pay.example/checkout?ref=local-a%20b&amount=14.90');
    expect(makeLocalOrderId(1_700_000_000_000)).toBe(`local-${(1_700_000_000_000).toString(36)}`);
  });
});

describe('tip picker', () => {
  it.each([[0.1, '10%'], [0.175, '18%'], [0.2, '20%']])('labels %d as %s', (preset, label) => {
    expect(presetLabel(preset)).toBe(label);
  });
  it.each([['', 0], ['-3', 0], ['4.5', 4.5], ['2abc', 2], ['.5', 0.5], ['x', 0]])('reads the custom text %j as %d', (text, tip) => {
    expect(customTip(text)).toBe(tip);
  });
});

const tender = (method: Tender['method'], amount: number): Tender => ({ id: `p_${method}${amount}`, method, amount, createdAt: '' });

describe('multi-payment tenders', () => {
  it('never takes more than remains; an empty field takes all of it', () => {
    expect(tenderAmount('50', 30)).toBe(30);
    expect(tenderAmount('', 30)).toBe(30);
    expect(tenderAmount('12.5', 30)).toBe(12.5);
    expect([tenderAmount('0', 30), tenderAmount('-2', 30), tenderAmount('', 0)]).toEqual([null, null, null]);
  });

  it('adds the tip to what must be covered', () => {
    expect(tenderTotals(50, 5, [tender('cash', 20)])).toEqual({ total: 55, paid: 20, remaining: 35 });
    expect(tenderTotals(50, 0, [tender('cash', 60)]).remaining).toBe(0);
  });

  it.each([
    ['a tie goes to the method that came first', [tender('cash', 10), tender('card', 15), tender('cash', 5)], 'cash', 30],
    ['the largest sum wins', [tender('cash', 10), tender('card', 20)], 'card', 30],
    ['tip included in the amount paid', [tender('gift_card', 30), tender('other', 25)], 'gift_card', 55],
  ])('finalizes: %s', (_name, tenders, method, paid) => {
    expect(finalizeBody('12', tenders)).toEqual({ orderId: 12, body: { payment_method: method, amount_paid: paid } });
  });

  it.each([
    ['abc', [tender('cash', 10)], 'Select a valid order before charging.'],
    ['0', [tender('cash', 10)], 'Select a valid order before charging.'],
    ['12', [], 'Add at least one payment before charging.'],
    ['12', [tender('cash', Number.NaN), tender('card', -1)], 'Payment amounts must be greater than zero.'],
  ])('refuses order %j with %j', (id, tenders, message) => {
    expect(() => finalizeBody(id, tenders)).toThrow(message);
  });
});

describe('split request', () => {
  const a = line({ productId: 1, name: 'Espresso', unitPrice: 2.8, lineId: '1::' });
  const b = line({ productId: 3, name: 'Flat White', unitPrice: 3.9, lineId: '3::' });
  const c = line({ productId: 1, name: 'Espresso', unitPrice: 2.8, lineId: '1:large:' });

  it('asks for the cart order first, then the route id', () => {
    expect([splitOrderId(7, '9'), splitOrderId(null, '9'), splitOrderId(null, 'current')]).toEqual([7, 9, null]);
  });

  it('matches cart lines to the server lines of the same menu item, each claimed once', () => {
    const reply = { id: 5, items: [{ id: 5001, menuItemId: 3 }, { id: 5002, menuItemId: 1 }, { id: 5003, menuItemId: 1 }] };
    expect([...matchServerLines([a, b, c], reply)]).toEqual([['1::', 5002], ['3::', 5001], ['1:large:', 5003]]);
    expect(matchServerLines([a], { order: { items: [{ id: 8, name: 'Espresso' }] } }).get('1::')).toBe(8);
  });

  it('sends the count and only the seats that hold lines', () => {
    const ids = new Map([['1::', 11], ['3::', 12], ['1:large:', 13]]);
    expect(splitGroups([a, b, c], { '3::': 4 }, 4, ids)).toEqual([[11, 13], [12]]);
  });

  it.each([
    ['every line in one seat', {}, 2, new Map([['1::', 11], ['3::', 12]]), 'Assign items to at least two splits before confirming.'],
    ['a count below two', { '3::': 2 }, 1, new Map([['1::', 11], ['3::', 12]]), 'Assign items to at least two splits before confirming.'],
    ['a line without a server id', { '3::': 2 }, 2, new Map([['1::', 11]]), 'Sync this order before splitting by item.'],
  ])('refuses %s', (_name, seats, count, ids, message) => {
    expect(() => splitGroups([a, b], seats, count, ids)).toThrow(message);
  });

  it('puts a line whose seat is above the count in the first seat', () => {
    expect([seatOf({ x: 3 }, 'x', 2), seatOf({ x: 2 }, 'x', 2), seatOf({}, 'x', 2)]).toEqual([1, 2, 1]);
  });

  it('shares the amount in cents that add up', () => {
    expect(evenShares(10, 3)).toEqual([3.33, 3.33, 3.34]);
    expect(evenShares(13.8, 2)).toEqual([6.9, 6.9]);
  });
});
