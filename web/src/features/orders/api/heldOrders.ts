// The server's parked orders as the held-orders screen reads them.
import { queryOptions } from '@tanstack/react-query';
import { posApi } from '@/api/posApi';
import { unwrapResult } from '@/api/result';
import { normalizeHeldOrders } from '../heldOrdersWorkflow';

export const HELD_ORDERS_KEY = ['pos', 'held-orders'] as const;
/** Another terminal may park or resume an order at any time. */
export const HELD_REFETCH_MS = 15_000;

export const heldOrdersQuery = () =>
  queryOptions({
    queryKey: HELD_ORDERS_KEY,
    queryFn: async () => normalizeHeldOrders(await unwrapResult(posApi.getHeldOrders())),
    refetchInterval: HELD_REFETCH_MS,
  });
