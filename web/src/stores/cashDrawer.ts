import { localId, nonNegative } from '@/lib/ids';
import { roundMoney } from './money';
import { isRecord } from '@/lib/records';
import { isStoredMovement, loadMovementRows, syncMovementRows } from './cashMovementRows';
import { createPersistedStore, shallowMerge } from './persist';

export type CashMovementType = 'drop' | 'paid_out' | 'paid_in' | 'sale' | 'refund';

export interface CashMovement {
  id: string;
  type: CashMovementType;
  amount: number;
  reason: string | null;
  at: string;
}

interface CashDrawerData {
  openingFloat: number;
  opened: boolean;
  movements: CashMovement[];
}

type Record_ = (amount: number, reason?: string | null) => void;

interface CashDrawerState extends CashDrawerData {
  openDrawer: (float: number) => void;
  closeDrawer: () => void;
  cashDrop: Record_;
  paidOut: Record_;
  paidIn: Record_;
  recordCashSale: Record_;
  /** The sale's cash, unless a sale movement of the same sale key is already in the drawer. */
  recordCashSaleOnce: (amount: number, saleKey: string) => void;
  recordCashRefund: Record_;
  expectedCash: () => number;
}

const SIGN: Record<CashMovementType, 1 | -1> = { paid_in: 1, sale: 1, paid_out: -1, drop: -1, refund: -1 };

export const useCashDrawerStore = createPersistedStore<CashDrawerState, Omit<CashDrawerData, 'movements'>>(
  (set, get) => {
    const record = (type: CashMovementType): Record_ => (amount, reason = null) => {
      const movement: CashMovement = { id: localId('mv_'), type, amount: nonNegative(amount), reason: reason ?? null, at: new Date().toISOString() };
      set((s) => ({ movements: [movement, ...s.movements] }));
    };
    return {
      openingFloat: 0,
      opened: false,
      movements: loadMovementRows<CashMovement>(),
      openDrawer: (float) => set({ openingFloat: nonNegative(float), opened: true, movements: [] }),
      closeDrawer: () => set({ opened: false }),
      cashDrop: record('drop'),
      paidOut: record('paid_out'),
      paidIn: record('paid_in'),
      recordCashSale: record('sale'),
      recordCashSaleOnce: (amount, saleKey) => {
        if (!get().movements.some((m) => m.type === 'sale' && m.reason === saleKey)) record('sale')(amount, saleKey);
      },
      recordCashRefund: record('refund'),
      expectedCash: () => {
        const { openingFloat, movements } = get();
        // In whole cents: a float of 100 less drops of 0.10 and 0.20 is exactly 99.70.
        return roundMoney(movements.reduce((sum, m) => sum + (SIGN[m.type] ?? 0) * m.amount, openingFloat));
      },
    };
  },
  {
    name: 'pos-cash-drawer',
    // The movements are kept one entry each (cashMovementRows), not in this one.
    partialize: ({ openingFloat, opened }) => ({ openingFloat, opened }),
    merge: (stored, current) => {
      const { movements: listed, ...rest } = isRecord(stored) ? stored : {};
      const merged = shallowMerge(rest, current);
      // An earlier version kept the day's movements in this entry: they move into their own.
      const earlier = Array.isArray(listed) ? (listed.filter(isStoredMovement) as CashMovement[]) : [];
      if (current.movements.length > 0 || earlier.length === 0) return merged;
      syncMovementRows(earlier, []);
      return { ...merged, movements: earlier };
    },
  },
);

useCashDrawerStore.subscribe((state, previous) => {
  if (state.movements !== previous.movements) syncMovementRows(state.movements, previous.movements);
});
