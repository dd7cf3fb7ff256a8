import { useOfflineQueueStore } from '@/stores/queues/offlineQueue';
import { useQueuedCount } from '@/stores/queues/pendingCount';
import { usePendingMutationCount } from './pendingMutations';
import './frame.css';

export function OfflineBadge() {
  const online = useOfflineQueueStore((s) => s.online);
  const count = useQueuedCount() + usePendingMutationCount();
  if (!online) {
    return (
      <span className="sync-pill offline" role="status">
        <span className="sync-dot" aria-hidden="true" />
        Offline
      </span>
    );
  }
  if (count === 0) return null;
  return (
    <span className="sync-pill pending" role="status">
      <span className="sync-dot" aria-hidden="true" />
      {count} pending sync
    </span>
  );
}
