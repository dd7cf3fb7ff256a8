import { nonNegative, trimmedOrUndefined } from '@/lib/ids';
import { createPersistedStore } from './persist';

export interface ReceiptPayment {
  id: string;
  method: string;
  amount: number;
  tipAmount?: number;
  createdAt: string;
  [extra: string]: unknown;
}

export interface ReceiptItem {
  name: string;
  qty: number;
  price: number;
}

export interface ReceiptRecord {
  id: string;
  orderId: string;
  total: number;
  printedAt: string;
  customerName?: string;
  emailed?: boolean;
  items: ReceiptItem[];
  payments: ReceiptPayment[];
  [extra: string]: unknown;
}

type ReceiptInput = Partial<Omit<ReceiptRecord, 'items' | 'payments'>> & {
  items?: Array<Partial<ReceiptItem>>;
  payments?: Array<Partial<ReceiptPayment>>;
};

/** The record as kept, or null when it has no usable id or order id. */
export function cleanReceipt(input: ReceiptInput): ReceiptRecord | null {
  const id = typeof input.id === 'string' ? input.id.trim() : '';
  const orderId = typeof input.orderId === 'string' ? input.orderId.trim() : '';
  if (id === '' || orderId === '') return null;
  const record: ReceiptRecord = {
    ...input,
    id,
    orderId,
    total: nonNegative(input.total),
    printedAt: String(input.printedAt ?? ''),
    items: (input.items ?? []).map((item) => ({
      name: typeof item.name === 'string' ? item.name.trim() : '',
      // Sold by weight or by the half, a quantity need not be whole.
      qty: typeof item.qty === 'number' && Number.isFinite(item.qty) && item.qty > 0 ? item.qty : 0,
      price: nonNegative(item.price),
    })),
    payments: (input.payments ?? []).map((payment) => {
      const cleaned: ReceiptPayment = {
        ...payment,
        id: typeof payment.id === 'string' ? payment.id.trim() : '',
        method: String(payment.method ?? ''),
        amount: nonNegative(payment.amount),
        createdAt: String(payment.createdAt ?? ''),
      };
      if (payment.tipAmount === undefined) delete cleaned.tipAmount;
      else cleaned.tipAmount = nonNegative(payment.tipAmount);
      return cleaned;
    }),
  };
  const customerName = trimmedOrUndefined(input.customerName);
  if (customerName === undefined) delete record.customerName;
  else record.customerName = customerName;
  return record;
}

/**
 * The receipts kept: two weeks, enough for a day's close and a week's history, and at most this
 * many (local storage is small). Older ones are dropped as new ones are added.
 */
export const RECEIPTS_KEEP_MS = 14 * 24 * 60 * 60 * 1000;
export const RECEIPTS_KEEP_COUNT = 3000;

/** The list without receipts past the bounds; a receipt whose time does not read is kept. */
export function pruneReceipts(receipts: ReceiptRecord[], now = Date.now()): ReceiptRecord[] {
  const kept = receipts.filter((receipt) => !(Date.parse(receipt.printedAt) < now - RECEIPTS_KEEP_MS));
  return kept.length > RECEIPTS_KEEP_COUNT ? kept.slice(0, RECEIPTS_KEEP_COUNT) : kept;
}

interface ReceiptsState {
  receipts: ReceiptRecord[];
  add: (receipt: ReceiptInput) => void;
  markEmailed: (id: string) => void;
  byOrder: (orderId: string) => ReceiptRecord | undefined;
  /** The newest receipt known by this number: its order number, server order id or local order id. */
  bySaleNumber: (number: string) => ReceiptRecord | undefined;
}

/** Every number a sale's receipt record is known by. */
export function saleNumbersOf(receipt: ReceiptRecord): string[] {
  return [receipt.orderId, receipt.serverOrderId, receipt.localOrderId].filter((n): n is string => typeof n === 'string' && n !== '');
}

export const useReceiptsStore = createPersistedStore<ReceiptsState, { receipts: ReceiptRecord[] }>(
  (set, get) => ({
    receipts: [],
    add: (receipt) => {
      const record = cleanReceipt(receipt);
      if (record) set((s) => ({ receipts: pruneReceipts([record, ...s.receipts]) }));
    },
    markEmailed: (id) => set((s) => ({ receipts: s.receipts.map((r) => (r.id === id ? { ...r, emailed: true } : r)) })),
    byOrder: (orderId) => get().receipts.find((r) => r.orderId === orderId),
    bySaleNumber: (number) => {
      const wanted = number.trim();
      return wanted === '' ? undefined : get().receipts.find((r) => saleNumbersOf(r).includes(wanted));
    },
  }),
  { name: 'pos-receipts', partialize: (s) => ({ receipts: s.receipts }) },
);
