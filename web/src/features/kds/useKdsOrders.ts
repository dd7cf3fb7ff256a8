import { useCallback, useEffect, useRef, useState } from 'react';
import { posApi, unwrapResult } from '@/api';
import { parseKdsOrders, type KdsOrder } from './kdsOrder';

/** Any failure, a refused reply included, leaves no tickets. */
async function fetchTickets(station: string | undefined): Promise<KdsOrder[]> {
  try {
    return parseKdsOrders(await unwrapResult(posApi.getKDSOrders(station)));
  } catch {
    return [];
  }
}

const ALL = Symbol('all stations');

/** The open tickets of one station (undefined for all), loaded on mount, on every station change and on `reload`. */
export function useKdsOrders(station: string | undefined) {
  const key = station ?? ALL;
  const [orders, setOrders] = useState<KdsOrder[]>([]);
  const [loadedFor, setLoadedFor] = useState<string | symbol | null>(null);
  const [reloading, setReloading] = useState(false);
  // Only the newest request may write: a slow reply for the previous station must not win.
  const latest = useRef(0);

  const settle = useCallback(async (request: number) => {
    const next = await fetchTickets(station);
    if (request !== latest.current) return;
    setOrders(next);
    setLoadedFor(key);
    setReloading(false);
  }, [station, key]);

  useEffect(() => {
    void settle(++latest.current);
  }, [settle]);

  const reload = useCallback(() => {
    setReloading(true);
    void settle(++latest.current);
  }, [settle]);

  return { orders, setOrders, loading: loadedFor !== key || reloading, reload };
}
