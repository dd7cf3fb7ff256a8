import type { CartModifier } from './cartProduct';

export interface PricedLine {
  unitPrice: number;
  quantity: number;
  modifiers: CartModifier[];
  discountPct: number;
  discountAmount: number;
  taxRate: number;
}

export interface OrderDiscount {
  type: string;
  value: number;
}

export interface PricingInput {
  items: PricedLine[];
  orderDiscount: OrderDiscount | null;
  tipAmount: number;
  payments: Array<{ amount: number }>;
}

/*
 * Full floating-point precision at every step; screens round with roundMoney when they show,
 * compare or send an amount.
 */

export function lineTotal(line: PricedLine): number {
  const modifierSum = line.modifiers.reduce((sum, m) => sum + m.priceDelta, 0);
  const gross = (line.unitPrice + modifierSum) * line.quantity;
  const net = line.discountPct > 0 ? gross * (1 - line.discountPct / 100) : gross - line.discountAmount;
  return Math.max(0, net);
}

export function subtotal(input: PricingInput): number {
  return input.items.reduce((sum, line) => sum + lineTotal(line), 0);
}

/** The order discount, never more than the subtotal: a discounted subtotal stays at 0 or above. */
export function orderDiscountAmount(input: PricingInput): number {
  const discount = input.orderDiscount;
  if (!discount) return 0;
  const sub = subtotal(input);
  const amount = discount.type === 'percentage' ? (sub * discount.value) / 100 : discount.value;
  return Math.min(sub, amount);
}

/** The share of each line taken off by the order discount, at most the whole line. */
function discountShare(input: PricingInput): number {
  const discount = input.orderDiscount;
  if (!discount) return 0;
  if (discount.type === 'percentage') return Math.min(1, discount.value / 100);
  const sub = subtotal(input);
  return Math.min(1, discount.value / (sub === 0 ? 1 : sub));
}

export function taxTotal(input: PricingInput): number {
  const share = discountShare(input);
  return input.items.reduce((sum, line) => sum + (lineTotal(line) * (1 - share) * line.taxRate) / 100, 0);
}

export function total(input: PricingInput): number {
  return Math.max(0, subtotal(input) - orderDiscountAmount(input) + taxTotal(input) + input.tipAmount);
}

export function amountPaid(input: PricingInput): number {
  return input.payments.reduce((sum, p) => sum + p.amount, 0);
}

export function amountDue(input: PricingInput): number {
  return Math.max(0, total(input) - amountPaid(input));
}
