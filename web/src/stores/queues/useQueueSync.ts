import { useEffect } from 'react';
import { SYNC_EVENT } from '@/api/localFirst/events';
import { isOnline } from '@/api/localFirst/rules';
import { afterReplay } from '@/api/localFirst/triggers';
import { dueEntries } from './pendingCount';
import { syncCashMovements, syncOfflineOrders, syncSessionCloses } from './sync';

/**
 * The three runners with their default sending steps. Orders go side by side with the drawer's
 * queues; a register's closes go after its movements, so a close never ends a session before
 * the cash moved during it has reached the server. Answers how many entries are still due.
 */
export async function startAllSyncs(): Promise<number> {
  await Promise.all([syncOfflineOrders(), syncCashMovements().then(() => syncSessionCloses())]);
  return dueEntries();
}

/**
 * Sends the stores' queues on the local-first layer's replay trigger ("online", the sync event,
 * start-up, each accepted write), after its own pass: one trigger for both queues. At mount,
 * when online, it asks for a pass.
 */
export function useQueueSync(): void {
  useEffect(() => {
    const stop = afterReplay(startAllSyncs);
    if (isOnline()) window.dispatchEvent(new CustomEvent(SYNC_EVENT));
    return () => {
      stop();
    };
  }, []);
}
