// The hand-worked table of sales, typed, with the readings every suite shares.
import { customTip } from '@/features/payment/tip';
import type { CartLine } from '@/stores/cart/cartStore';
import type { OrderDiscount } from '@/stores/cart/pricing';
import { presetTip, type SaleFigures, type SaleInput } from '@/stores/cart/salePricing';
import table from './salesTable.json';

export interface TableLine {
  name: string;
  unitPrice: number;
  quantity: number;
  taxRate?: number;
  modifiers?: Array<{ id: number; name: string; priceDelta: number }>;
  discountPct?: number;
  discountAmount?: number;
  combo?: boolean;
}

export interface TableSale {
  name: string;
  terminalTaxRate: number;
  lines: TableLine[];
  orderDiscount?: OrderDiscount;
  tip?: { preset: number } | { typed: string };
  method: 'card' | 'cash' | 'qr';
  received?: string;
  expected: Omit<SaleFigures, 'taxPercent'> & { amountPaid?: number; change?: number };
}

export const SALES: readonly TableSale[] = table.sales as TableSale[];

/** The tip as the screen takes it: a preset of the Subtotal, or the typed text read. */
export function tipOf(sale: TableSale, subtotal: number): number {
  if (!sale.tip) return 0;
  return 'preset' in sale.tip ? presetTip(subtotal, sale.tip.preset) : customTip(sale.tip.typed);
}

export function saleInput(sale: TableSale, tip = 0): SaleInput {
  return { lines: sale.lines, terminalTaxRate: sale.terminalTaxRate, orderDiscount: sale.orderDiscount ?? null, tip };
}

/** The sale's lines as the cart holds them. */
export function tableCartLines(sale: TableSale): CartLine[] {
  return sale.lines.map((entry, index) => {
    const lineId = `${entry.combo ? 'combo_' : ''}${index + 1}::`;
    return {
      lineId, id: lineId, productId: index + 1, name: entry.name, unitPrice: entry.unitPrice, price: entry.unitPrice,
      quantity: entry.quantity, modifiers: entry.modifiers ?? [], discountPct: entry.discountPct ?? 0,
      discountAmount: entry.discountAmount ?? 0, taxRate: entry.taxRate ?? 0, status: 'pending',
      ...(entry.combo ? { comboId: index + 1 } : {}),
    };
  });
}
