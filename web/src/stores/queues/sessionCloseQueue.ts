import { createPersistedStore, queueSlice, type QueueActions, type QueueEntry } from './queueStore';

export interface SessionClosePayload {
  closing_float: number;
  expected: number;
  variance: number;
}

export type SessionCloseEntry = QueueEntry<{ payload: SessionClosePayload }>;

interface SessionCloseQueueState extends QueueActions<{ payload: SessionClosePayload }> {
  enqueue: (payload: SessionClosePayload) => SessionCloseEntry;
}

export const useSessionCloseQueueStore = createPersistedStore<SessionCloseQueueState, { queue: SessionCloseEntry[] }>(
  (set, get) => {
    const slice = queueSlice<{ payload: SessionClosePayload }>('sc_', set, get);
    return { ...slice, enqueue: (payload) => slice.add({ payload }) };
  },
  { name: 'pos-session-close-queue', partialize: (s) => ({ queue: s.queue }) },
);
