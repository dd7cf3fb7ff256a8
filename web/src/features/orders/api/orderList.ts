// The order list's pages as the server has them.
import { keepPreviousData, queryOptions } from '@tanstack/react-query';
import { posApi } from '@/api/posApi';
import { ORDERS_KEY } from '@/api/queryKeys';
import { unwrapResult } from '@/api/result';
import { readOrderPage, type OrderPageParams } from '../orderPage';

export const ORDER_LIST_KEY = [...ORDERS_KEY, 'list'] as const;

/**
 * One page, keyed by what it asks for: an answer to an earlier page, filter or search lands in
 * its own entry and never shows. Read afresh each time it is asked for; the last page stays
 * while the next loads. The list reloads when its inputs change, not on a return to the window,
 * which would hide the rows behind bars.
 */
export const orderListQuery = (params: OrderPageParams) =>
  queryOptions({
    queryKey: [...ORDER_LIST_KEY, params],
    queryFn: async () => readOrderPage(await unwrapResult(posApi.getOrders({ ...params })), params.page),
    staleTime: 0,
    placeholderData: keepPreviousData,
    refetchOnWindowFocus: false,
    refetchOnReconnect: false,
  });
