import { createPersistedStore } from './persist';
import { isRecord } from '@/lib/records';

/** Enough for several days of a busy kitchen; the oldest ids fall off first. */
export const KDS_FORWARDED_LIMIT = 500;

interface KdsForwardedState {
  /** Ticket ids already handed to the kitchen display device, oldest first. */
  ids: string[];
  /** Marks the id forwarded; false when it already was. */
  claim: (id: string) => boolean;
}

/**
 * The tickets sent to the kitchen device, kept across visits of the screen and restarts of the
 * program, so a ticket is printed in the kitchen once however often the screen is opened.
 */
export const useKdsForwardedStore = createPersistedStore<KdsForwardedState, { ids: string[] }>(
  (set, get) => ({
    ids: [],
    claim: (id) => {
      if (get().ids.includes(id)) return false;
      set((s) => ({ ids: [...s.ids, id].slice(-KDS_FORWARDED_LIMIT) }));
      return true;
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
