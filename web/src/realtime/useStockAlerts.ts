import { useEffect, useState } from 'react';
import { toast } from 'sonner';
import { realtimeClient } from './client';
import type { RealtimeClient } from './RealtimeClient';
import { createStockAlerts } from './stockAlerts';

/** While an account is known, shows its stock alerts as toasts; the alert memory lives with the caller. */
export function useStockAlerts(userId: string | null | undefined, client: RealtimeClient = realtimeClient): void {
  const [alertFor] = useState(() => createStockAlerts());
  useEffect(() => {
    if (!userId) return undefined;
    return client.subscribe(`owner:${userId}`, (event) => {
      const alert = alertFor(event);
      if (!alert) return;
      const show = alert.kind === 'error' ? toast.error : toast.warning;
      show(alert.title, { description: alert.description, duration: alert.durationMs });
    });
  }, [userId, client, alertFor]);
}
