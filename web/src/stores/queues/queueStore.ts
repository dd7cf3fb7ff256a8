import { ownerNow } from '@/api/localFirst/account';
import { localId } from '@/lib/ids';
import { createPersistedStore } from '../persist';
import { isRecord } from '@/lib/records';

export type QueueStatus = 'pending' | 'syncing' | 'failed';

export interface QueueEntryBase {
  id: string;
  queuedAt: string;
  retries: number;
  status: QueueStatus;
  lastError?: string;
  /** The account it was made under: it is sent while that account, or another of its business, is signed in. */
  account?: string;
  business?: string;
  /** Its sending was cut off by the page ending: the back office may already have it. */
  uncertain?: boolean;
}

export const INTERRUPTED = 'Sending was cut off: the back office may already have it. It will be sent again.';

/** A new pending entry, made under the current account. */
export function newQueueEntry<C>(prefix: string, carried: C): QueueEntry<C> {
  return { ...carried, id: localId(prefix), queuedAt: new Date().toISOString(), retries: 0, status: 'pending', ...ownerNow() } as QueueEntry<C>;
}

/**
 * The rule for an entry a page left "syncing" (cut off mid-send): it may have reached the back
 * office, so it is shown as uncertain and goes back to pending, to be sent again; each send
 * carries an idempotency key made from the entry's id, for the back office to recognise it.
 */
export function resumeInterrupted<E extends QueueEntryBase>(entry: E): E {
  return entry.status === 'syncing' ? { ...entry, status: 'pending', uncertain: true, lastError: INTERRUPTED } : entry;
}

/** The stored state of a queue store merged into the defaults, cut-off entries resumed. */
export function mergeQueue<T extends { queue: QueueEntryBase[] }>(stored: unknown, current: T): T {
  if (!isRecord(stored)) return current;
  const merged = { ...current, ...stored } as T;
  return Array.isArray(merged.queue) ? { ...merged, queue: merged.queue.map(resumeInterrupted) } : { ...merged, queue: [] };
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
      const entry = newQueueEntry(prefix, carried);
      set((s) => ({ queue: [entry, ...s.queue] }));
      return get().queue.find((e) => e.id === entry.id) ?? entry;
    },
    retry: (id) => change(id, (e) => ({ ...e, retries: e.retries + 1, status: 'syncing' })),
    markSynced: (id) => set((s) => ({ queue: s.queue.filter((e) => e.id !== id) })),
    markFailed: (id, message) => change(id, (e) => ({ ...e, status: 'failed', lastError: message, uncertain: undefined })),
    markPending: (id, message) => change(id, (e) => ({ ...e, status: 'pending', lastError: message })),
    patch: (id, update) => change(id, (e) => ({ ...e, ...update })),
  };
}

export { createPersistedStore };
