import type { ReceiptRecord } from '@/stores/receipts';
import { roundMoney } from '@/stores/money';

/** The figures a receipt record carries, with what an older or a server record leaves out filled in. */
export interface ReceiptFigures {
  /** The number the customer reads: the back office's order number, else the local id. */
  number: string;
  subtotal: number;
  discount: number;
  tax: number;
  taxLabel: string;
  tip: number;
  total: number;
  /** What the customer handed over, and the change: the cash tendered, else what was paid. */
  tendered: number;
  change: number;
  cashierName?: string;
}

const amount = (value: unknown): number | undefined => (typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : undefined);
const text = (value: unknown): string | undefined => (typeof value === 'string' && value.trim() !== '' ? value.trim() : undefined);

export function receiptNumber(record: ReceiptRecord): string {
  return text(record.orderNumber) ?? record.orderId;
}

export function receiptFigures(record: ReceiptRecord): ReceiptFigures {
  const total = record.total;
  const tax = amount(record.taxAmount) ?? 0;
  const tip = amount(record.tipAmount) ?? 0;
  const discount = amount(record.discountAmount) ?? 0;
  // A record without its Subtotal is read as one whose Total is all Subtotal.
  const subtotal = amount(record.subtotal) ?? roundMoney(total - tax - tip + discount);
  const tendered = roundMoney(record.payments.reduce((sum, p) => sum + (amount(p.tendered) ?? p.amount), 0));
  const change = roundMoney(record.payments.reduce((sum, p) => sum + (amount(p.change) ?? 0), 0));
  return {
    number: receiptNumber(record),
    subtotal, discount, tax, tip, total, tendered, change,
    taxLabel: text(record.taxLabel) ?? 'Tax',
    ...(text(record.cashierName) ? { cashierName: text(record.cashierName) } : {}),
  };
}
