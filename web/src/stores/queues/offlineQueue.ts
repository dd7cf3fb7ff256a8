import { isRecord } from '../persist';
import { createPersistedStore, queueSlice, type QueueActions, type QueueEntry } from './queueStore';

/** The order body as checkout built it (snake_case keys, sent as written). */
export type OrderCreatePayload = Record<string, unknown>;

/** The payment checkout took for a queued cash order: posted once the order exists. */
export interface QueuedPayment {
  payment_method: string;
  amount_paid: number;
}

export interface OfflineOrderCarried {
  order: OrderCreatePayload;
  payment?: QueuedPayment;
  /** Set once the server created the order, so a retry posts only the payment. */
  serverOrderId?: number;
}

export type OfflineOrderEntry = QueueEntry<OfflineOrderCarried>;

interface OfflineQueueState extends QueueActions<OfflineOrderCarried> {
  online: boolean;
  enqueue: (order: OrderCreatePayload, payment?: QueuedPayment) => OfflineOrderEntry;
  setOnline: (online: boolean) => void;
}

export const RECONNECTED_EVENT = 'zorvu-offline-queue-reconnected';

function browserOnline(): boolean {
  return typeof navigator === 'undefined' || typeof navigator.onLine !== 'boolean' ? true : navigator.onLine;
}

export const useOfflineQueueStore = createPersistedStore<OfflineQueueState, { queue: OfflineOrderEntry[]; online: boolean }>(
  (set, get) => {
    const slice = queueSlice<OfflineOrderCarried>('oq_', set, get);
    return {
      ...slice,
      online: browserOnline(),
      enqueue: (order, payment) => slice.add(payment ? { order, payment } : { order }),
      setOnline: (online) => set({ online }),
    };
  },
  {
    name: 'pos-offline-queue',
    partialize: (s) => ({ queue: s.queue, online: s.online }),
    merge: (stored, current) => ({ ...current, ...(isRecord(stored) ? stored : {}) }),
  },
);

export function pendingOrderCount(): number {
  return useOfflineQueueStore.getState().queue.filter((e) => e.status === 'pending').length;
}

if (typeof window !== 'undefined') {
  window.addEventListener('online', () => {
    useOfflineQueueStore.getState().setOnline(true);
    const count = pendingOrderCount();
    if (count > 0) window.dispatchEvent(new CustomEvent(RECONNECTED_EVENT, { detail: { count } }));
  });
  window.addEventListener('offline', () => useOfflineQueueStore.getState().setOnline(false));
}
