import { useEffect, useState } from 'react';
import { posApi } from '@/api/posApi';
import { unwrapResult } from '@/api/result';
import { isRecord } from '@/lib/records';
import { normalizeOrderList, type OrderRecord, type OrderStatus } from '@/lib/orderRecord';

export const PAGE_SIZE = 25;
export const SEARCH_DELAY_MS = 250;
export type StatusFilter = 'all' | OrderStatus;

export interface OrderPage {
  orders: OrderRecord[];
  totalCount: number;
  hasMore: boolean;
}

/** One page of the reply: its orders, the total count and whether more pages follow. */
export function readOrderPage(reply: unknown, page: number): OrderPage {
  const orders = normalizeOrderList(reply);
  const body = isRecord(reply) ? reply : {};
  const count = [body.total, body.totalCount].find((n) => typeof n === 'number' && Number.isFinite(n) && n >= 0) as number | undefined;
  const totalCount = count ?? orders.length;
  return { orders, totalCount, hasMore: body.hasMore === true || page * PAGE_SIZE < totalCount };
}

export function orderQuery(page: number, status: StatusFilter, search: string): Record<string, unknown> {
  const params: Record<string, unknown> = { page, page_size: PAGE_SIZE };
  if (status !== 'all') params.status = status;
  const text = search.trim();
  if (text !== '') params.search = text;
  return params;
}

/** The text as it was SEARCH_DELAY_MS after the last change. */
function useDelayed(text: string): string {
  const [delayed, setDelayed] = useState(text);
  useEffect(() => {
    const timer = setTimeout(() => setDelayed(text), SEARCH_DELAY_MS);
    return () => clearTimeout(timer);
  }, [text]);
  return delayed;
}

interface Loaded {
  key: string;
  result: OrderPage;
  error: string | null;
}

const EMPTY: OrderPage = { orders: [], totalCount: 0, hasMore: false };

/**
 * The order list's view state. It is loading while the last answer belongs to another request
 * than the current one; an answer that arrives after a newer request started is dropped.
 */
export function useOrderList() {
  const [search, setSearchText] = useState('');
  const [status, setStatusFilter] = useState<StatusFilter>('all');
  const [page, setPage] = useState(1);
  const [loaded, setLoaded] = useState<Loaded>({ key: '', result: EMPTY, error: null });
  const delayedSearch = useDelayed(search);
  const params = orderQuery(page, status, delayedSearch);
  const key = JSON.stringify(params);

  useEffect(() => {
    let current = true;
    const query = JSON.parse(key) as Record<string, unknown>;
    unwrapResult(posApi.getOrders(query))
      .then((reply) => {
        if (current) setLoaded({ key, result: readOrderPage(reply, Number(query.page)), error: null });
      })
      .catch(() => {
        if (current) setLoaded((last) => ({ key, result: last.result, error: 'Failed to load orders' }));
      });
    return () => {
      current = false;
    };
  }, [key]);

  const loading = loaded.key !== key;
  return {
    search,
    status,
    page,
    ...loaded.result,
    loading,
    error: loading ? null : loaded.error,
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
      setLoaded((last) => ({
        ...last,
        result: { ...last.result, orders: last.result.orders.map((o) => (o.id === id ? { ...o, status: next } : o)) },
      })),
  };
}
