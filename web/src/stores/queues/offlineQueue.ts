import { isOnline, watchOnline } from '@/api/localFirst/rules';
import { followQueue, keepNewEntry, keptEntries, keptSettled, removedByThisPage } from './keptOrders';
import { createPersistedStore, mergeQueue, newQueueEntry, queueSlice, resumeInterrupted, type QueueActions, type QueueEntry } from './queueStore';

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
  /** Enqueues once the entry is kept in IndexedDB; fails, leaving the queue as it was, when it cannot be. */
  enqueueKept: (order: OrderCreatePayload, payment?: QueuedPayment, serverOrderId?: number) => Promise<OfflineOrderEntry>;
  setOnline: (online: boolean) => void;
}

export const RECONNECTED_EVENT = 'zorvu-offline-queue-reconnected';

export const useOfflineQueueStore = createPersistedStore<OfflineQueueState, { queue: OfflineOrderEntry[]; online: boolean }>(
  (set, get) => {
    const slice = queueSlice<OfflineOrderCarried>('oq_', set, get);
    return {
      ...slice,
      online: isOnline(),
      enqueue: (order, payment) => slice.add(payment ? { order, payment } : { order }),
      enqueueKept: async (order, payment, serverOrderId) => {
        const entry = newQueueEntry<OfflineOrderCarried>('oq_', {
          order, ...(payment ? { payment } : {}), ...(serverOrderId !== undefined ? { serverOrderId } : {}),
        });
        await keepNewEntry(entry);
        set((s) => ({ queue: [entry, ...s.queue] }));
        return entry;
      },
      setOnline: (online) => set({ online }),
    };
  },
  {
    name: 'pos-offline-queue',
    partialize: (s) => ({ queue: s.queue, online: s.online }),
    merge: mergeQueue,
  },
);

export function pendingOrderCount(): number {
  return useOfflineQueueStore.getState().queue.filter((e) => e.status === 'pending').length;
}

watchOnline((online) => {
  useOfflineQueueStore.getState().setOnline(online);
  const count = online ? pendingOrderCount() : 0;
  if (count > 0) window.dispatchEvent(new CustomEvent(RECONNECTED_EVENT, { detail: { count } }));
});

// Every change follows into IndexedDB; at start-up, entries that local storage lost come back.
useOfflineQueueStore.subscribe((state, previous) => {
  if (state.queue !== previous.queue) followQueue(previous.queue, state.queue);
});

/** Puts back the kept entries local storage does not hold (its write was refused), and keeps those it alone holds. */
export async function restoreKeptOrders(): Promise<void> {
  await keptSettled();
  const kept = await keptEntries();
  const { queue } = useOfflineQueueStore.getState();
  // A copy whose delete is still to be written, of an entry sent since start-up, is not lost.
  const lost = kept.filter((entry) => !queue.some((other) => other.id === entry.id) && !removedByThisPage(entry.id)).map(resumeInterrupted);
  if (lost.length > 0) useOfflineQueueStore.setState({ queue: [...queue, ...lost].sort((a, b) => (a.queuedAt < b.queuedAt ? 1 : -1)) });
  const unkept = queue.filter((entry) => !kept.some((other) => other.id === entry.id));
  if (unkept.length > 0) followQueue([], unkept);
}

if (typeof indexedDB !== 'undefined') void restoreKeptOrders().catch((error: unknown) => console.warn('[stores] restoring the kept offline orders failed', error));
