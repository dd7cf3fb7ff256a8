import { useEffect } from 'react';
import { realtimeClient, type RealtimeClient } from '@/realtime';
import { readPositiveInt } from '@/lib/ids';

const RELOADING_EVENTS = new Set(['pos:order:created', 'pos:order:preparing', 'pos:kds:item:updated']);

/** Reloads whenever the server announces a kitchen change on the account's topic. */
export function useKdsRealtime(userId: unknown, station: string, reload: () => void, client: RealtimeClient = realtimeClient): void {
  const owner = readPositiveInt(userId);
  useEffect(() => {
    if (owner === null) return undefined;
    return client.subscribe(`owner:${owner}`, (event) => {
      if (RELOADING_EVENTS.has(event.type)) reload();
    });
  }, [owner, station, reload, client]);
}
