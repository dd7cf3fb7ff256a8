import { roundMoney } from '../money';
import type { OrderDiscount } from './pricing';

/**
 * The figures of a sale as every screen, the receipt and the order body show them. The back
 * office prices an order the same way, so both sides agree to the cent:
 *
 * - a line's amount is (unit price + its modifiers) × quantity, less its discount, in cents;
 * - Subtotal is the sum of the line amounts;
 * - the order discount comes off the Subtotal (a percentage of it, or an amount up to it);
 * - Tax is each line's amount, less its share of the order discount, at the line's own rate, or
 *   at the terminal-wide rate when the line has none (a rate of 0 counts as none);
 * - Total = Subtotal − discount + Tax + Tip.
 *
 * Each figure is rounded to cents once, where it is made; sums of rounded figures stay in cents.
 */

export interface PricingLine {
  unitPrice: number;
  quantity: number;
  modifiers?: ReadonlyArray<{ priceDelta: number }>;
  discountPct?: number;
  discountAmount?: number;
  /** Percent (8 means 8 %); absent or 0: the terminal-wide rate applies. */
  taxRate?: number;
}

export interface SaleInput {
  lines: readonly PricingLine[];
  /** The settings' rate as a fraction (0.08), for lines without a rate of their own. */
  terminalTaxRate: number;
  orderDiscount?: OrderDiscount | null;
  tip?: number;
}

export interface SaleFigures {
  /** Each line's amount, in the order of the lines. */
  lineAmounts: number[];
  subtotal: number;
  discount: number;
  tax: number;
  /** The one rate, in percent, at which every line is taxed; null when rates differ. */
  taxPercent: number | null;
  /** "Tax (8.25%)" when one rate applies to every line, else "Tax". */
  taxLabel: string;
  tip: number;
  total: number;
}

const finiteOr = (value: unknown, fallback: number): number =>
  typeof value === 'number' && Number.isFinite(value) ? value : fallback;

const nonNegative = (value: unknown): number => Math.max(0, finiteOr(value, 0));

/** The line's unit price with its modifiers. */
export function unitPriceWithModifiers(line: Pick<PricingLine, 'unitPrice' | 'modifiers'>): number {
  const modifiers = (line.modifiers ?? []).reduce((sum, modifier) => sum + nonNegative(modifier.priceDelta), 0);
  return nonNegative(line.unitPrice) + modifiers;
}

/** What the line costs before tax: with its modifiers, less its own discount, never below 0. */
export function lineAmount(line: PricingLine): number {
  const gross = unitPriceWithModifiers(line) * nonNegative(line.quantity);
  const pct = Math.min(100, nonNegative(line.discountPct));
  const net = pct > 0 ? gross * (1 - pct / 100) : gross - nonNegative(line.discountAmount);
  return roundMoney(Math.max(0, net));
}

/** A rate in percent to a millionth, so that 0.0825 × 100 reads 8.25 and not 8.250000000000002. */
const exactPercent = (rate: number): number => Math.round(rate * 1e6) / 1e6;

/** The rate, in percent, that taxes this line: the one the order body sends with it. */
export function lineTaxPercent(line: Pick<PricingLine, 'taxRate'>, terminalTaxRate: number): number {
  const own = nonNegative(line.taxRate);
  return exactPercent(own > 0 ? own : nonNegative(terminalTaxRate) * 100);
}

export function orderDiscountOf(subtotal: number, discount: OrderDiscount | null | undefined): number {
  if (!discount) return 0;
  const value = nonNegative(discount.value);
  const amount = discount.type === 'percentage' ? roundMoney((subtotal * Math.min(100, value)) / 100) : roundMoney(value);
  return Math.min(subtotal, amount);
}

export function taxLabelOf(taxPercent: number | null): string {
  return taxPercent === null ? 'Tax' : `Tax (${taxPercent}%)`;
}

/** The tip a preset stands for; the preset button shows exactly what will be charged. */
export function presetTip(base: number, preset: number): number {
  return roundMoney(nonNegative(base) * nonNegative(preset));
}

export function priceSale(input: SaleInput): SaleFigures {
  const lineAmounts = input.lines.map(lineAmount);
  const subtotal = roundMoney(lineAmounts.reduce((sum, amount) => sum + amount, 0));
  const discount = orderDiscountOf(subtotal, input.orderDiscount);
  const share = subtotal > 0 ? (subtotal - discount) / subtotal : 0;
  const rates = input.lines.map((line) => lineTaxPercent(line, input.terminalTaxRate));
  const tax = roundMoney(lineAmounts.reduce((sum, amount, i) => sum + (amount * share * (rates[i] ?? 0)) / 100, 0));
  const only = rates.length === 0 ? lineTaxPercent({}, input.terminalTaxRate) : rates[0] ?? 0;
  // The rates are already to a millionth of a percent, so equal rates compare equal.
  const taxPercent = rates.every((rate) => rate === only) ? only : null;
  const tip = roundMoney(nonNegative(input.tip));
  const total = roundMoney(subtotal - discount + tax + tip);
  return { lineAmounts, subtotal, discount, tax, taxPercent, taxLabel: taxLabelOf(taxPercent), tip, total };
}

/** The active cart's figures: its lines and order discount, the settings' rate and the tip. */
export function priceCart(
  cart: { items: readonly PricingLine[]; orderDiscount: OrderDiscount | null },
  terminalTaxRate: number,
  tip = 0,
): SaleFigures {
  return priceSale({ lines: cart.items, terminalTaxRate, orderDiscount: cart.orderDiscount, tip });
}
