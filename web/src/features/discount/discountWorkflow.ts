// The checks of a discount, in the order the screen reports them, and the request they allow.
import { readPositiveInt } from '@/lib/ids';
import { MONEY_EPSILON, roundMoney } from '@/stores/money';

export type DiscountMode = 'percent' | 'flat';

export const INVALID_ORDER = 'Select a saved order before applying a discount.';
export const NEED_VALUE = 'Enter a discount greater than zero.';
export const UNKNOWN_SUBTOTAL = 'Could not check this discount against your limit. Try again when the order has loaded.';
export const limitText = (limit: number) => `Your discount limit is ${limit}%`;

/** The route's order id read as a number: finite and at least 1, its whole part; else null. */
export function discountOrderId(routeId: string): number | null {
  return readPositiveInt(routeId);
}

export function discountValue(text: string): number {
  return text.trim() === '' ? Number.NaN : Number(text.trim());
}

export interface DiscountRequest {
  orderId: number;
  body: { discount_type: DiscountMode; discount_value: number };
}

/**
 * A limited operator's percentage may not pass the limit; a flat amount may not pass the same
 * share of the order's subtotal (otherwise a flat discount would get round the limit), so a
 * flat discount of a limited operator needs the subtotal.
 */
export function planDiscount(input: {
  routeId: string;
  mode: DiscountMode;
  valueText: string;
  maxDiscountPct: number;
  subtotal?: number | null;
}): DiscountRequest {
  const orderId = discountOrderId(input.routeId);
  if (orderId === null) throw new Error(INVALID_ORDER);
  let value = discountValue(input.valueText);
  if (!Number.isFinite(value) || value <= 0) throw new Error(NEED_VALUE);
  const limit = input.maxDiscountPct > 0 ? input.maxDiscountPct : 0;
  if (input.mode === 'percent') {
    value = Math.min(value, 100);
    if (limit > 0 && value > limit) throw new Error(limitText(limit));
  } else {
    value = roundMoney(value);
    if (value <= 0) throw new Error(NEED_VALUE);
    if (limit > 0) {
      const subtotal = input.subtotal;
      if (typeof subtotal !== 'number' || !Number.isFinite(subtotal)) throw new Error(UNKNOWN_SUBTOTAL);
      if (value > roundMoney((subtotal * limit) / 100) + MONEY_EPSILON) throw new Error(limitText(limit));
    }
  }
  return { orderId, body: { discount_type: input.mode, discount_value: value } };
}
