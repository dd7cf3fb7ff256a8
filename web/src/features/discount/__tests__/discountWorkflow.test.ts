// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { INVALID_ORDER, limitText, NEED_VALUE, planDiscount, UNKNOWN_SUBTOTAL } from '../discountWorkflow';

type Input = Parameters<typeof planDiscount>[0];
const input = (extra: Partial<Input>): Input => ({ routeId: '12', mode: 'percent', valueText: '10', maxDiscountPct: 0, ...extra });

describe('planDiscount', () => {
  it.each([
    ['uses the whole part of an order id of 12.5', { routeId: '12.5' }, 12, 'percent', 10],
    ['caps a percentage at 100', { valueText: '150' }, 12, 'percent', 100],
    ['lets a limit of 0 allow any percentage up to 100', { valueText: '100', maxDiscountPct: 0 }, 12, 'percent', 100],
    ['allows a percentage at the limit', { valueText: '20', maxDiscountPct: 20 }, 12, 'percent', 20],
    ['sends a flat amount in cents', { mode: 'flat', valueText: '5.005' }, 12, 'flat', 5.01],
    ['lets an unlimited operator give any flat amount without the subtotal', { mode: 'flat', valueText: '500' }, 12, 'flat', 500],
    ['allows a flat amount within the limit of the subtotal', { mode: 'flat', valueText: '8', maxDiscountPct: 20, subtotal: 40 }, 12, 'flat', 8],
  ] as const)('%s', (_what, extra, orderId, type, value) => {
    expect(planDiscount(input(extra))).toEqual({ orderId, body: { discount_type: type, discount_value: value } });
  });

  it.each([
    ['an order id of current', { routeId: 'current' }, INVALID_ORDER],
    ['an order id of 0.5', { routeId: '0.5' }, INVALID_ORDER],
    ['an empty value', { valueText: '' }, NEED_VALUE],
    ['a value of 0', { valueText: '0' }, NEED_VALUE],
    ['a value that is not a number', { valueText: 'ten' }, NEED_VALUE],
    ['25 % over a limit of 20', { valueText: '25', maxDiscountPct: 20 }, limitText(20)],
    ['150 % over a limit of 20', { valueText: '150', maxDiscountPct: 20 }, 'Your discount limit is 20%'],
    ['a flat amount over the limit of the subtotal', { mode: 'flat', valueText: '8.01', maxDiscountPct: 20, subtotal: 40 }, limitText(20)],
    ['a limited flat amount without the subtotal', { mode: 'flat', valueText: '1', maxDiscountPct: 20, subtotal: null }, UNKNOWN_SUBTOTAL],
  ] as const)('refuses %s', (_what, extra, message) => {
    expect(() => planDiscount(input(extra))).toThrow(message);
  });
});
