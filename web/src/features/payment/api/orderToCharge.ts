// The back office's order the multi-payment screen charges.
import { queryOptions } from '@tanstack/react-query';
import { toast } from 'sonner';
import { posApi } from '@/api/posApi';
import { unwrapResult } from '@/api/result';
import { normalizeOrder } from '@/lib/orderRecord';

/**
 * Read once each time the screen opens, and dropped when it closes: the tenders are counted
 * against the order as it was opened, never against a copy refreshed behind the operator's back.
 * A failed read is told to the operator, unless the screen has gone meanwhile; it reads as no order.
 */
export const orderToChargeQuery = (orderId: number) =>
  queryOptions({
    queryKey: ['pos', 'order-to-charge', orderId],
    queryFn: async ({ signal }) => {
      try {
        return normalizeOrder(await unwrapResult(posApi.getOrder(orderId)));
      } catch {
        if (!signal.aborted) toast.error('Could not load the order to charge');
        return null;
      }
    },
    staleTime: Infinity,
    gcTime: 0,
  });
