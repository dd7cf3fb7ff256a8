import { useOfflineQueueStore } from '@/stores/queues/offlineQueue';
import { useQueuedCounts } from '@/stores/queues/pendingCount';
import { usePendingMutationCounts } from './pendingMutations';
import './frame.css';

export function OfflineBadge() {
  const online = useOfflineQueueStore((s) => s.online);
  const queued = useQueuedCounts();
  const written = usePendingMutationCounts();
  const count = queued.own + written.own;
  const others = queued.others + written.others;
  const waiting = others > 0 ? (
    <span className="sync-pill pending" role="status">
      {others} waiting for another account
    </span>
  ) : null;
  if (!online) {
    return (
      <>
        <span className="sync-pill offline" role="status">
          <span className="sync-dot" aria-hidden="true" />
          Offline
        </span>
        {waiting}
      </>
    );
  }
  return (
    <>
      {count > 0 ? (
        <span className="sync-pill pending" role="status">
          <span className="sync-dot" aria-hidden="true" />
          {count} pending sync
        </span>
      ) : null}
      {waiting}
    </>
  );
}
