import { useLiveQuery } from 'dexie-react-hooks';
import { localDb } from '@/api';

// Live count of queued REST writes not yet on the server; 0 until first known.
export function usePendingMutationCount(): number {
  const count = useLiveQuery(
    () => localDb.apiMutations.where('status').anyOf('pending', 'syncing', 'failed').count().catch(() => 0),
    [],
  );
  return count ?? 0;
}
