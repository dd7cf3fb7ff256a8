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
