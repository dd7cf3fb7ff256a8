// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { SALES, saleInput, tipOf } from '@/test/salesTable';
import { lineAmount, presetTip, priceSale, taxLabelOf } from '../cart/salePricing';

describe('the figures of a sale', () => {
  it.each(SALES.map((sale) => [sale.name, sale] as const))('%s', (_name, sale) => {
    const untipped = priceSale(saleInput(sale));
    const figures = priceSale(saleInput(sale, tipOf(sale, untipped.subtotal)));
    const { lineAmounts, subtotal, discount, tax, taxLabel, tip, total } = sale.expected;
    expect({ ...figures, taxPercent: undefined }).toEqual({ lineAmounts, subtotal, discount, tax, taxLabel, tip, total, taxPercent: undefined });
    // The rows shown add up to the Total that is charged.
    expect(Math.round((figures.subtotal - figures.discount + figures.tax + figures.tip) * 100)).toBe(Math.round(figures.total * 100));
  });

  it('shows the preset tip that will be charged', () => {
    expect([presetTip(18.9, 0.15), presetTip(10, 0.175), presetTip(-5, 0.1)]).toEqual([2.84, 1.75, 0]);
  });

  it('never lets a line or the order discount go below nothing', () => {
    expect(lineAmount({ unitPrice: 3, quantity: 1, discountAmount: 5 })).toBe(0);
    expect(lineAmount({ unitPrice: -3, quantity: 2, modifiers: [{ priceDelta: -1 }] })).toBe(0);
    const figures = priceSale({ lines: [{ unitPrice: 5, quantity: 1 }], terminalTaxRate: 0.1, orderDiscount: { type: 'amount', value: 9 } });
    expect(figures).toMatchObject({ subtotal: 5, discount: 5, tax: 0, total: 0 });
  });

  it('labels the tax by its one rate, or plainly when rates differ', () => {
    expect(priceSale({ lines: [], terminalTaxRate: 0.07 }).taxLabel).toBe('Tax (7%)');
    expect(priceSale({ lines: [{ unitPrice: 1, quantity: 1, taxRate: 7 }, { unitPrice: 1, quantity: 1 }], terminalTaxRate: 0.07 }).taxLabel).toBe('Tax (7%)');
    expect(taxLabelOf(null)).toBe('Tax');
    // The rate as set, never rounded to a whole percent.
    expect([0.0825, 0.08875, 0.125, 0.1].map((rate) => priceSale({ lines: [{ unitPrice: 1, quantity: 1 }], terminalTaxRate: rate }).taxLabel))
      .toEqual(['Tax (8.25%)', 'Tax (8.875%)', 'Tax (12.5%)', 'Tax (10%)']);
  });
});
