import { useEffect } from 'react';
import { RECONNECTED_EVENT, useOfflineQueueStore } from './offlineQueue';
import { syncCashMovements, syncOfflineOrders, syncSessionCloses } from './sync';

/**
 * The three runners with their default sending steps, not awaited. Orders go side by side with
 * the drawer's queues; a register's closes go after its movements, so a close never ends a
 * session before the cash moved during it has reached the server.
 */
export function startAllSyncs(): void {
  void syncOfflineOrders();
  void syncCashMovements().then(() => syncSessionCloses());
}

/** Sends the queues whenever the terminal is online: at mount, when it comes online, on each reconnection. */
export function useQueueSync(): void {
  const online = useOfflineQueueStore((s) => s.online);
  useEffect(() => {
    if (!online) return undefined;
    startAllSyncs();
    window.addEventListener(RECONNECTED_EVENT, startAllSyncs);
    return () => window.removeEventListener(RECONNECTED_EVENT, startAllSyncs);
  }, [online]);
}
