import { useLiveQuery } from 'dexie-react-hooks';
import { queuedWrites } from '@/api/queuedWrites';
import { ownsQueued } from '@/api/localFirst/account';
import type { ApiMutation } from '@/api/localFirst/types';
import { isRecord } from '@/lib/records';
import { useOfflineQueueStore, type OfflineOrderEntry } from '@/stores/queues/offlineQueue';
import { useUserStore } from '@/stores/user';

/** A queued write the operator must know about: refused for good, or cut off mid-send. */
export interface SyncProblem {
  id: string;
  what: string;
  state: 'failed' | 'uncertain';
  reason: string;
  /** A write of the local-first queue, or a cash sale of the stores' order queue. */
  source: 'write' | 'sale';
  /** Being sent right now: nothing to do about it until the answer. */
  sending: boolean;
}

const LOCAL_ID = /^\d{13,}$/;
const orderName = (id: string) => (LOCAL_ID.test(id) ? `LOCAL-${id.slice(-6)}` : id);

/** The write in the operator's words where it is a sale's, else its method and path. */
export function describeWrite(row: Pick<ApiMutation, 'method' | 'url' | 'optimisticResponse'>): string {
  if (row.method === 'post' && row.url === '/pos/orders') {
    const number = isRecord(row.optimisticResponse) ? row.optimisticResponse.number : undefined;
    return `Order ${typeof number === 'string' ? number : ''}`.trim();
  }
  const action = /^\/pos\/orders\/([^/]+)\/([^/]+)$/.exec(row.url);
  if (action?.[2] === 'payment') return `Payment of order ${orderName(action[1] as string)}`;
  return `${row.method.toUpperCase()} ${row.url}`;
}

function describeEntry(entry: OfflineOrderEntry): string {
  const amount = entry.payment?.amount_paid;
  return typeof amount === 'number' ? `Cash sale of ${amount.toFixed(2)}` : 'Cash sale';
}

function problemOf(source: SyncProblem['source'], id: string, what: string, status: string, uncertain: boolean | undefined, reason: string | undefined): SyncProblem[] {
  if (status === 'failed') return [{ id, what, state: 'failed', reason: reason ?? 'Refused by the back office.', source, sending: false }];
  if (uncertain) return [{ id, what, state: 'uncertain', reason: reason ?? '', source, sending: status === 'syncing' }];
  return [];
}

/** The rows of both queues that failed for good or were cut off mid-send, of the signed-in account. */
export function useSyncProblems(): SyncProblem[] {
  const userId = useUserStore((s) => s.userId);
  const rows = useLiveQuery(queuedWrites, [userId]) ?? [];
  const entries = useOfflineQueueStore((s) => s.queue);
  return [
    ...rows.filter(ownsQueued).flatMap((row) => problemOf('write', row.id, describeWrite(row), row.status, row.uncertain, row.lastError)),
    ...entries.filter(ownsQueued).flatMap((entry) => problemOf('sale', entry.id, describeEntry(entry), entry.status, entry.uncertain, entry.lastError)),
  ];
}
