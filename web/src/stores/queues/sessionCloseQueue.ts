import { createPersistedStore, mergeQueue, queueSlice, type QueueActions, type QueueEntry } from './queueStore';

export interface SessionClosePayload {
  closing_float: number;
  expected: number;
  variance: number;
}

export interface SessionCloseCarried {
  payload: SessionClosePayload;
  /** The terminal whose session this closes; its open session is read when the entry is sent. */
  terminalId: number | null;
}

export type SessionCloseEntry = QueueEntry<SessionCloseCarried>;

interface SessionCloseQueueState extends QueueActions<SessionCloseCarried> {
  enqueue: (payload: SessionClosePayload, terminalId: number | null) => SessionCloseEntry;
}

export const useSessionCloseQueueStore = createPersistedStore<SessionCloseQueueState, { queue: SessionCloseEntry[] }>(
  (set, get) => {
    const slice = queueSlice<SessionCloseCarried>('sc_', set, get);
    return { ...slice, enqueue: (payload, terminalId) => slice.add({ payload, terminalId }) };
  },
  { name: 'pos-session-close-queue', partialize: (s) => ({ queue: s.queue }), merge: mergeQueue },
);
