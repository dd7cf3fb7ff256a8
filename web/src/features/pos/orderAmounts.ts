import type { CartData } from '@/stores/cart/cartStore';
import { lineTotal, orderDiscountAmount, subtotal as linesSubtotal, total as cartTotal } from '@/stores/cart/pricing';
import { roundMoney } from '@/stores/money';

export interface OrderAmounts {
  /** The cart's total: lines, their own tax, the order discount and tip. */
  subtotal: number;
  /** The terminal-wide tax. */
  tax: number;
  total: number;
  /** The terminal-wide rate in whole percent, for the "Tax (r%)" label. */
  taxPercent: number;
}

type PricedCart = Pick<CartData, 'items' | 'orderDiscount' | 'tipAmount' | 'payments'>;

/**
 * The amounts the terminal shows and checkout charges (checkout adds its tip). The terminal-wide
 * rate (a fraction) applies only to lines that carry no tax rate of their own: a catalogue item
 * with its own rate is already taxed inside the cart's total, and taxing it again would
 * overcharge. The base of the terminal-wide tax is taken after the order discount, like the
 * cart's own tax.
 */
export function orderAmounts(cart: PricedCart, taxRate: number): OrderAmounts {
  const rate = Number.isFinite(taxRate) && taxRate > 0 ? taxRate : 0;
  const lines = linesSubtotal(cart);
  const afterDiscount = lines > 0 ? (lines - orderDiscountAmount(cart)) / lines : 0;
  const untaxed = cart.items.filter((line) => !(line.taxRate > 0)).reduce((sum, line) => sum + lineTotal(line), 0);
  const subtotal = roundMoney(cartTotal(cart));
  const tax = roundMoney(untaxed * afterDiscount * rate);
  return { subtotal, tax, total: roundMoney(subtotal + tax), taxPercent: Math.round(rate * 100) };
}
