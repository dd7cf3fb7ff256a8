import { createPersistedStore } from './persist';
import { isRecord } from '@/lib/records';

/** Enough for several days of a busy kitchen; the oldest ids fall off first. */
export const KDS_FORWARDED_LIMIT = 500;

interface KdsForwardedState {
  /** Ticket ids the kitchen display device took, oldest first. */
  ids: string[];
  /** Whether the device already took this ticket. */
  sent: (id: string) => boolean;
  /** Records that the device took the ticket; written only after it did. */
  markSent: (id: string) => void;
}

/**
 * The tickets sent to the kitchen device, kept across visits of the screen and restarts of the
 * program, so a ticket is printed in the kitchen once however often the screen is opened.
 */
export const useKdsForwardedStore = createPersistedStore<KdsForwardedState, { ids: string[] }>(
  (set, get) => ({
    ids: [],
    sent: (id) => get().ids.includes(id),
    markSent: (id) => {
      if (!get().ids.includes(id)) set((s) => ({ ids: [...s.ids, id].slice(-KDS_FORWARDED_LIMIT) }));
    },
  }),
  {
    name: 'pos-kds-forwarded',
    partialize: ({ ids }) => ({ ids }),
    merge: (stored, current) => {
      const ids = isRecord(stored) && Array.isArray(stored.ids) ? stored.ids.filter((id): id is string => typeof id === 'string') : [];
      return { ...current, ids: ids.slice(-KDS_FORWARDED_LIMIT) };
    },
  },
);
