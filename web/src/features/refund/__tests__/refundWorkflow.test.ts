// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { cleanReceipt, type ReceiptRecord } from '@/stores/receipts';
import { INVALID_ORDER, NEED_AMOUNT, planRefund, receiptPaid, serverOrderPaid, UNKNOWN_TOTAL } from '../refundWorkflow';

const receipt = (total: number, payments: Array<{ method: string; amount: number }>): ReceiptRecord =>
  cleanReceipt({ id: 'receipt-local-mk3v2x', orderId: 'A-0012', serverOrderId: '12', localOrderId: 'local-mk3v2x', total, payments: payments.map((p, n) => ({ ...p, id: `p${n}` })) })!;

describe('planRefund', () => {
  const paidMixed = receiptPaid(receipt(60, [{ method: 'cash', amount: 20 }, { method: 'card', amount: 40 }]));

  it.each([
    ['a partial refund above the cash paid gives back the cash part', 'partial', '30', paidMixed, { amount: 30, cashPart: 20 }],
    ['a partial refund below the cash paid is all cash', 'partial', '12.345', paidMixed, { amount: 12.35, cashPart: 12.35 }],
    ['a full refund takes the total', 'full', '', paidMixed, { amount: 60, cashPart: 20 }],
    ['a card-only sale gives no cash back', 'full', '', receiptPaid(receipt(8, [{ method: 'card', amount: 8 }])), { amount: 8, cashPart: 0 }],
    ['without any record of payment no cash is given back', 'partial', '5', null, { amount: 5, cashPart: 0 }],
  ] as const)('%s', (_what, mode, amountText, paid, expected) => {
    expect(planRefund({ routeId: '12', mode, amountText, paid })).toEqual({ orderId: 12, ...expected });
  });

  it.each([
    ['12.5', 'full', '', paidMixed, INVALID_ORDER],
    ['current', 'partial', '5', paidMixed, INVALID_ORDER],
    ['0', 'partial', '5', paidMixed, INVALID_ORDER],
    ['12', 'full', '', null, UNKNOWN_TOTAL],
    ['12', 'full', '', receiptPaid(receipt(0, [])), UNKNOWN_TOTAL],
    ['12', 'partial', '', paidMixed, NEED_AMOUNT],
    ['12', 'partial', 'abc', paidMixed, NEED_AMOUNT],
    ['12', 'partial', '-4', paidMixed, NEED_AMOUNT],
    ['12', 'partial', '0.001', paidMixed, NEED_AMOUNT],
  ] as const)('refuses order %j (%s, %j) with its message', (routeId, mode, amountText, paid, message) => {
    expect(() => planRefund({ routeId, mode, amountText, paid })).toThrow(message);
  });
});

describe('serverOrderPaid', () => {
  it.each([
    ['its cash payments', { id: 3, total: 25, payments: [{ method: 'cash', amount: 10 }, { method: 'Card', amount: 15 }, 'x'] }, { total: 25, cashPaid: 10 }],
    ['an order object inside the reply', { order: { total: 9, payments: [{ method: 'CASH', amount: 9 }] } }, { total: 9, cashPaid: 9 }],
    ['the payment method without a list', { total: 7, paymentMethod: 'cash' }, { total: 7, cashPaid: 7 }],
    ['a card order', { total: 7, paymentMethod: 'card' }, { total: 7, cashPaid: 0 }],
    ['a total that is not a number', { total: '7' }, { total: 0, cashPaid: 0 }],
  ])('reads %s', (_what, reply, expected) => {
    expect(serverOrderPaid(reply)).toEqual(expected);
  });
});
