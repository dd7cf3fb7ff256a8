import { queryOptions, useMutation, useQueryClient, type QueryClient } from '@tanstack/react-query';
import { posApi } from '@/api/posApi';
import { ORDERS_KEY } from '@/api/queryKeys';
import { unwrapResult } from '@/api/result';
import { normalizeOrder } from '@/lib/orderRecord';
import { discountOrderId, planDiscount, type DiscountMode } from '../discountWorkflow';

/** One order as the server has it, asked anew each time: a limit is checked against its subtotal now. */
export const orderQuery = (orderId: number) =>
  queryOptions({
    queryKey: [...ORDERS_KEY, orderId],
    queryFn: async () => normalizeOrder(await unwrapResult(posApi.getOrder(orderId))),
    staleTime: 0,
  });

/** The order's subtotal before discount, or null when it cannot be read. */
async function subtotalOf(queries: QueryClient, orderId: number): Promise<number | null> {
  try {
    return (await queries.fetchQuery(orderQuery(orderId)))?.subtotal ?? null;
  } catch {
    return null;
  }
}

export interface DiscountInput {
  orderRef: string;
  mode: DiscountMode;
  valueText: string;
  maxDiscountPct: number;
}

/**
 * Checks a discount and applies it; a limited operator's flat amount is checked against the
 * order's subtotal first. The order is read again after it.
 */
export function useApplyDiscount() {
  const queries = useQueryClient();
  return useMutation({
    mutationFn: async ({ orderRef, mode, valueText, maxDiscountPct }: DiscountInput) => {
      const orderId = discountOrderId(orderRef);
      const needsSubtotal = mode === 'flat' && maxDiscountPct > 0 && orderId !== null;
      const subtotal = needsSubtotal ? await subtotalOf(queries, orderId) : null;
      const request = planDiscount({ routeId: orderRef, mode, valueText, maxDiscountPct, subtotal });
      return unwrapResult(posApi.applyDiscount(request.orderId, request.body));
    },
    onSuccess: (_reply, { orderRef }) => void queries.invalidateQueries({ queryKey: [...ORDERS_KEY, discountOrderId(orderRef)] }),
  });
}
