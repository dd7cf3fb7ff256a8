import { ownsQueued } from '@/api/localFirst/account';
import { failureMessage, isRetryable } from './failures';
import type { QueueActions, QueueEntry } from './queueStore';

export interface SyncCounts {
  attempted: number;
  synced: number;
  failed: number;
}

interface QueueStoreApi<C> {
  getState: () => QueueActions<C>;
}

/**
 * One pass over a queue: the pending entries newest first, each sent once. An entry that is gone
 * or already "syncing" at its turn belongs to an overlapping pass and is skipped; it is marked
 * "syncing" before the first await, so two passes never send it twice. A failure worth retrying
 * puts the entry back to "pending" for the next pass; a refusal makes it "failed" for good.
 */
export async function runQueue<C>(
  store: QueueStoreApi<C>,
  send: (entry: QueueEntry<C>) => Promise<unknown>,
  /** False leaves the entry pending, untouched, for a later pass. */
  ready: (entry: QueueEntry<C>) => boolean = () => true,
): Promise<SyncCounts> {
  const counts: SyncCounts = { attempted: 0, synced: 0, failed: 0 };
  // Another business's entries wait, untouched, until one of its accounts is signed in again.
  const pending = store.getState().queue.filter((e) => e.status === 'pending' && ownsQueued(e)).map((e) => e.id);
  for (const id of pending) {
    const current = store.getState().queue.find((e) => e.id === id);
    if (!current || current.status === 'syncing' || !ready(current)) continue;
    counts.attempted += 1;
    store.getState().retry(id);
    try {
      await send(store.getState().queue.find((e) => e.id === id) ?? current);
      store.getState().markSynced(id);
      counts.synced += 1;
    } catch (error) {
      const message = failureMessage(error);
      if (isRetryable(error)) store.getState().markPending(id, message);
      else store.getState().markFailed(id, message);
      counts.failed += 1;
    }
  }
  return counts;
}
