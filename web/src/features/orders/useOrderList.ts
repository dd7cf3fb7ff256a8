import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect, useState } from 'react';
import type { OrderStatus } from '@/lib/orderRecord';
import { orderListQuery } from './api/orderList';
import { orderPageParams, type OrderPage, type StatusFilter } from './orderPage';

export const SEARCH_DELAY_MS = 250;

/** The text as it was SEARCH_DELAY_MS after the last change. */
function useDelayed(text: string): string {
  const [delayed, setDelayed] = useState(text);
  useEffect(() => {
    const timer = setTimeout(() => setDelayed(text), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [text]);
  return delayed;
}

const EMPTY: OrderPage = { orders: [], totalCount: 0, hasMore: false };

/** The order list's view state: loading while the page asked for is being read. */
export function useOrderList() {
  const [search, setSearchText] = useState('');
  const [status, setStatusFilter] = useState<StatusFilter>('all');
  const [page, setPage] = useState(1);
  const queries = useQueryClient();
  const delayedSearch = useDelayed(search);
  const pageQuery = orderListQuery(orderPageParams(page, status, delayedSearch));
  const { data = EMPTY, isFetching, isError } = useQuery(pageQuery);

  return {
    search,
    status,
    page,
    ...data,
    loading: isFetching,
    error: !isFetching && isError ? 'Failed to load orders' : null,
    setSearch: (text: string) => {
      setSearchText(text);
      setPage(1);
    },
    setStatus: (next: StatusFilter) => {
      setStatusFilter(next);
      setPage(1);
    },
    setPage,
    /** Shows a status change at once; the next load corrects it. */
    setOrderStatus: (id: string, next: OrderStatus) =>
      queries.setQueryData(pageQuery.queryKey, (shown) =>
        shown && { ...shown, orders: shown.orders.map((o) => (o.id === id ? { ...o, status: next } : o)) }),
  };
}
