import { ownsQueued } from '@/api/localFirst/account';
import { useCashMovementQueueStore } from './cashMovementQueue';
import { useOfflineQueueStore } from './offlineQueue';
import { useSessionCloseQueueStore } from './sessionCloseQueue';

/**
 * Entries of the three queues not yet on the server: pending, syncing, and failed ones too
 * (a refused entry is kept so that someone looks at it); `others` counts the entries of
 * another business apart, since they wait for it.
 */
export function useQueuedCounts(): { own: number; others: number } {
  const orders = useOfflineQueueStore((s) => s.queue);
  const movements = useCashMovementQueueStore((s) => s.queue);
  const closes = useSessionCloseQueueStore((s) => s.queue);
  const all = [...orders, ...movements, ...closes];
  const own = all.filter(ownsQueued).length;
  return { own, others: all.length - own };
}

/** The signed-in business's entries still to be sent (pending), across the three queues. */
export function dueEntries(): number {
  const queues = [useOfflineQueueStore, useCashMovementQueueStore, useSessionCloseQueueStore].map((store) => store.getState().queue);
  return queues.flat().filter((entry) => entry.status === 'pending' && ownsQueued(entry)).length;
}
