import { useLiveQuery } from 'dexie-react-hooks';
import { unsentWrites } from '@/api/queuedWrites';
import { ownsQueued } from '@/api/localFirst/account';
import { useUserStore } from '@/stores/user';

export interface WaitingCounts {
  /** The signed-in account's writes not yet on the server. */
  own: number;
  /** Other accounts' writes: they wait until their account is signed in again. */
  others: number;
}

export function splitByAccount(rows: ReadonlyArray<{ account?: string; business?: string }>): WaitingCounts {
  const own = rows.filter(ownsQueued).length;
  return { own, others: rows.length - own };
}

// Live counts of queued REST writes not yet on the server; 0 until first known.
export function usePendingMutationCounts(): WaitingCounts {
  const userId = useUserStore((s) => s.userId);
  const rows = useLiveQuery(unsentWrites, [userId]);
  return splitByAccount(rows ?? []);
}
