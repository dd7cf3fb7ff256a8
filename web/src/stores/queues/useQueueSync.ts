import { useEffect } from 'react';
import { RECONNECTED_EVENT, useOfflineQueueStore } from './offlineQueue';
import { syncCashMovements, syncOfflineOrders, syncSessionCloses } from './sync';

/** The three runners with their default sending steps, started side by side and not awaited. */
export function startAllSyncs(): void {
  void syncOfflineOrders();
  void syncCashMovements();
  void syncSessionCloses();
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
