import { create } from 'zustand';
import { nonNegative, trimmedOrUndefined } from '@/lib/ids';
import { isRecord } from '@/lib/records';
import { dropReceiptRows, loadReceiptRows, saveReceiptRow } from './receiptRows';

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
}

const storedReceipt = (stored: unknown) => (isRecord(stored) ? cleanReceipt(stored as ReceiptInput) : null);

/**
 * Read back once, before anything is drawn; each change writes only the receipt it touches, and
 * a receipt past the bounds leaves storage as it leaves the list.
 */
function initialReceipts(): { receipts: ReceiptRecord[]; places: Map<string, number> } {
  const rows = loadReceiptRows(storedReceipt);
  const places = new Map(rows.map((row) => [row.receipt.id, row.seq]));
  const receipts = pruneReceipts(rows.map((row) => row.receipt));
  const kept = new Set(receipts.map((receipt) => receipt.id));
  const gone = [...places.keys()].filter((id) => !kept.has(id));
  dropReceiptRows(gone);
  for (const id of gone) places.delete(id);
  return { receipts, places };
}

const initial = initialReceipts();
const places = initial.places;
let lastPlace = Math.max(0, ...places.values());

export const useReceiptsStore = create<ReceiptsState>()((set, get) => ({
  receipts: initial.receipts,
  add: (receipt) => {
    const record = cleanReceipt(receipt);
    if (!record) return;
    // The same receipt added again replaces the one kept: one row per receipt.
    const before = get().receipts.filter((r) => r.id !== record.id);
    const receipts = pruneReceipts([record, ...before]);
    const kept = new Set(receipts.map((r) => r.id));
    const gone = before.filter((r) => !kept.has(r.id)).map((r) => r.id);
    set({ receipts });
    if (kept.has(record.id)) {
      lastPlace += 1;
      places.set(record.id, lastPlace);
      saveReceiptRow({ seq: lastPlace, receipt: record });
    } else {
      gone.push(record.id);
    }
    dropReceiptRows(gone);
    for (const id of gone) places.delete(id);
  },
  markEmailed: (id) => {
    const receipts = get().receipts.map((r) => (r.id === id ? { ...r, emailed: true } : r));
    set({ receipts });
    const marked = receipts.find((r) => r.id === id);
    const place = places.get(id);
    if (marked && place !== undefined) saveReceiptRow({ seq: place, receipt: marked });
  },
  byOrder: (orderId) => get().receipts.find((r) => r.orderId === orderId),
}));
