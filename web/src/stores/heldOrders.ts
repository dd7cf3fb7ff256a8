import { localId, nonNegative, positiveWhole, trimmedOrUndefined } from '@/lib/ids';
import { createPersistedStore } from './persist';

export interface HeldItem {
  id: string;
  name: string;
  price: number;
  quantity: number;
  [extra: string]: unknown;
}

export interface HeldOrder {
  id: string;
  label: string;
  items: HeldItem[];
  tableNumber?: string;
  /** The back office's id of that table. */
  tableId?: number;
  note?: string;
  createdAt: string;
}

export interface HoldInput {
  label: string;
  items: Array<Partial<HeldItem>>;
  tableNumber?: string;
  tableId?: number;
  note?: string;
}

interface HeldOrdersState {
  orders: HeldOrder[];
  hold: (input: HoldInput) => HeldOrder | undefined;
  release: (id: string) => HeldOrder | undefined;
  remove: (id: string) => void;
}

const trimText = (value: unknown) => (typeof value === 'string' ? value.trim() : String(value ?? '').trim());

export const useHeldOrdersStore = createPersistedStore<HeldOrdersState, { orders: HeldOrder[] }>(
  (set, get) => ({
    orders: [],
    hold: ({ label, items, tableNumber, tableId, note }) => {
      const cleanLabel = trimText(label);
      if (cleanLabel === '') return undefined;
      const order: HeldOrder = {
        id: localId('held_'),
        label: cleanLabel,
        items: items.map((item) => ({
          ...item,
          id: trimText(item.id),
          name: trimText(item.name),
          price: nonNegative(item.price),
          quantity: positiveWhole(item.quantity) ?? 0,
        })),
        createdAt: new Date().toISOString(),
      };
      const table = trimmedOrUndefined(tableNumber);
      const cleanNote = trimmedOrUndefined(note);
      if (table !== undefined) order.tableNumber = table;
      const tableKey = positiveWhole(tableId);
      if (table !== undefined && tableKey !== null) order.tableId = tableKey;
      if (cleanNote !== undefined) order.note = cleanNote;
      set((s) => ({ orders: [order, ...s.orders] }));
      return order;
    },
    release: (id) => {
      const order = get().orders.find((o) => o.id === id);
      if (order) get().remove(id);
      return order;
    },
    remove: (id) => set((s) => ({ orders: s.orders.filter((o) => o.id !== id) })),
  }),
  { name: 'pos-held-orders', partialize: (s) => ({ orders: s.orders }) },
);
