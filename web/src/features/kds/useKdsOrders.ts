import { useQuery } from '@tanstack/react-query';
import { useCallback, useState, type SetStateAction } from 'react';
import { kdsOrdersQuery } from './api/kdsOrders';
import type { KdsOrder } from './kdsOrder';

const NONE: KdsOrder[] = [];

interface Bumped {
  /** The answer the bumps were made on. */
  over: KdsOrder[];
  orders: KdsOrder[];
}

/** The open tickets of one station (undefined for all), loaded on mount, on every station change and on `reload`. */
export function useKdsOrders(station: string | undefined) {
  const { data = NONE, isFetching, refetch } = useQuery(kdsOrdersQuery(station));
  // A bump shows in this very render, as the next key press must see it; the next answer replaces it.
  const [bumped, setBumped] = useState<Bumped | null>(null);
  const orders = bumped?.over === data ? bumped.orders : data;

  const setOrders = useCallback(
    (next: SetStateAction<KdsOrder[]>) =>
      setBumped((last) => {
        const shown = last?.over === data ? last.orders : data;
        return { over: data, orders: typeof next === 'function' ? next(shown) : next };
      }),
    [data],
  );

  const reload = useCallback(() => void refetch(), [refetch]);

  return { orders, setOrders, loading: isFetching, reload };
}
