import { createPersistedStore, mergeQueue, queueSlice, type QueueActions, type QueueEntry } from './queueStore';

export type CashMovementAction = 'drop' | 'paid_out' | 'paid_in';

export interface CashMovementPayload {
  branch_id: number;
  terminal_id: number | null;
  /** 0: find the open session when sending. */
  session_id: number;
  employee_id: number;
  amount: number;
  reason: string | null;
}

export interface CashMovementCarried {
  action: CashMovementAction | string;
  payload: CashMovementPayload;
}

export type CashMovementEntry = QueueEntry<CashMovementCarried>;

interface CashMovementQueueState extends QueueActions<CashMovementCarried> {
  enqueue: (carried: CashMovementCarried) => CashMovementEntry;
}

export const useCashMovementQueueStore = createPersistedStore<CashMovementQueueState, { queue: CashMovementEntry[] }>(
  (set, get) => {
    const slice = queueSlice<CashMovementCarried>('cm_', set, get);
    return { ...slice, enqueue: ({ action, payload }) => slice.add({ action, payload }) };
  },
  { name: 'pos-cash-movement-queue', partialize: (s) => ({ queue: s.queue }), merge: mergeQueue },
);
