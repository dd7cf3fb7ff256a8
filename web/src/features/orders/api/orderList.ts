// The order list's pages as the server has them.
import { keepPreviousData, queryOptions } from '@tanstack/react-query';
import { posApi } from '@/api/posApi';
import { READ_WHEN_ASKED } from '@/api/queryClient';
import { ORDERS_KEY } from '@/api/queryKeys';
import { unwrapResult } from '@/api/result';
import { readOrderPage, type OrderPageParams } from '../orderPage';

export const ORDER_LIST_KEY = [...ORDERS_KEY, 'list'] as const;

/**
 * One page, keyed by what it asks for: an answer to an earlier page, filter or search lands in
 * its own entry and never shows. The last page stays while the next loads.
 */
export const orderListQuery = (params: OrderPageParams) =>
  queryOptions({
    ...READ_WHEN_ASKED,
    queryKey: [...ORDER_LIST_KEY, params],
    queryFn: async () => readOrderPage(await unwrapResult(posApi.getOrders({ ...params })), params.page),
    placeholderData: keepPreviousData,
  });
