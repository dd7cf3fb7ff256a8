import { localId } from '../ids';
import { createPersistedStore } from '../persist';

export type QueueStatus = 'pending' | 'syncing' | 'failed';

export interface QueueEntryBase {
  id: string;
  queuedAt: string;
  retries: number;
  status: QueueStatus;
  lastError?: string;
}

export type QueueEntry<C> = QueueEntryBase & C;

export interface QueueActions<C> {
  queue: Array<QueueEntry<C>>;
  /** Puts a new pending entry first and returns it. */
  add: (carried: C) => QueueEntry<C>;
  retry: (id: string) => void;
  markSynced: (id: string) => void;
  markFailed: (id: string, message: string) => void;
  /** Back to pending after a failure worth trying again (no connection, 5xx, 429). */
  markPending: (id: string, message: string) => void;
  /** Merges members into an entry (the server id of an order whose payment is still due). */
  patch: (id: string, change: Partial<C>) => void;
}

/** The state of one of the three queue stores; `extra` adds store-specific members. */
export function queueSlice<C>(
  prefix: string,
  set: (change: (s: QueueActions<C>) => Partial<QueueActions<C>>) => void,
  get: () => QueueActions<C>,
): QueueActions<C> {
  const change = (id: string, update: (entry: QueueEntry<C>) => QueueEntry<C>) =>
    set((s) => ({ queue: s.queue.map((entry) => (entry.id === id ? update(entry) : entry)) }));
  return {
    queue: [],
    add: (carried) => {
      const entry = { ...carried, id: localId(prefix), queuedAt: new Date().toISOString(), retries: 0, status: 'pending' } as QueueEntry<C>;
      set((s) => ({ queue: [entry, ...s.queue] }));
      return get().queue.find((e) => e.id === entry.id) ?? entry;
    },
    retry: (id) => change(id, (e) => ({ ...e, retries: e.retries + 1, status: 'syncing' })),
    markSynced: (id) => set((s) => ({ queue: s.queue.filter((e) => e.id !== id) })),
    markFailed: (id, message) => change(id, (e) => ({ ...e, status: 'failed', lastError: message })),
    markPending: (id, message) => change(id, (e) => ({ ...e, status: 'pending', lastError: message })),
    patch: (id, update) => change(id, (e) => ({ ...e, ...update })),
  };
}

export { createPersistedStore };
