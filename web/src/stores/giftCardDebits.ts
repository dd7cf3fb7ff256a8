import { localId } from '@/lib/ids';
import { createPersistedStore } from './persist';

/**
 * A gift card debited on the back office for an order whose payment has not gone through yet.
 * It is kept with the order so that paying again uses it instead of debiting the card again,
 * and so the operator sees which card gave how much to which order until the order is paid or
 * the operator settles it. `uncertain`: the debit was sent and no answer came back, so the
 * card may or may not have been debited; only the operator, having checked its balance, says.
 */
export interface GiftCardDebit {
  id: string;
  code: string;
  amount: number;
  orderId: number;
  /** The order's number as the operator knows it ("A-0012"), else its id. */
  orderNumber: string;
  at: string;
  uncertain?: boolean;
}

interface GiftCardDebitsData {
  debits: GiftCardDebit[];
}

interface GiftCardDebitsState extends GiftCardDebitsData {
  keep: (debit: Omit<GiftCardDebit, 'id' | 'at'>) => void;
  find: (orderId: number, code: string) => GiftCardDebit | undefined;
  forOrder: (orderId: number) => GiftCardDebit[];
  /** The order was paid: its debits are spent. */
  clearOrder: (orderId: number) => void;
  /** The operator settled it by hand; `debited` true turns an uncertain debit into a known one. */
  settle: (id: string, debited?: boolean) => void;
}

export const useGiftCardDebitsStore = createPersistedStore<GiftCardDebitsState, GiftCardDebitsData>(
  (set, get) => ({
    debits: [],
    keep: (debit) => {
      const kept: GiftCardDebit = { ...debit, id: localId('gd_'), at: new Date().toISOString() };
      set((s) => ({ debits: [kept, ...s.debits.filter((d) => !(d.orderId === debit.orderId && d.code === debit.code))] }));
    },
    find: (orderId, code) => get().debits.find((d) => d.orderId === orderId && d.code === code),
    forOrder: (orderId) => get().debits.filter((d) => d.orderId === orderId),
    clearOrder: (orderId) => set((s) => ({ debits: s.debits.filter((d) => d.orderId !== orderId) })),
    settle: (id, debited = false) =>
      set((s) => ({
        debits: debited
          ? s.debits.map((d) => (d.id === id ? { ...d, uncertain: false } : d))
          : s.debits.filter((d) => d.id !== id),
      })),
  }),
  { name: 'pos-gift-card-debits', partialize: ({ debits }) => ({ debits }) },
);
