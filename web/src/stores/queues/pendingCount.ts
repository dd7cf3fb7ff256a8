import { useCashMovementQueueStore } from './cashMovementQueue';
import { useOfflineQueueStore } from './offlineQueue';
import { useSessionCloseQueueStore } from './sessionCloseQueue';

/**
 * Entries of the three queues not yet on the server: pending, syncing, and failed ones too
 * (a refused entry is kept so that someone looks at it).
 */
export function useQueuedCount(): number {
  const orders = useOfflineQueueStore((s) => s.queue.length);
  const movements = useCashMovementQueueStore((s) => s.queue.length);
  const closes = useSessionCloseQueueStore((s) => s.queue.length);
  return orders + movements + closes;
}
