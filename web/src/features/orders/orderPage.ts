import { isRecord } from '@/lib/records';
import { normalizeOrderList, type OrderRecord, type OrderStatus } from '@/lib/orderRecord';

export const PAGE_SIZE = 25;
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

export interface OrderPageParams {
  page: number;
  page_size: number;
  status?: OrderStatus;
  search?: string;
}

/** What the server is asked for one page: the status only when filtered, the search trimmed and only when given. */
export function orderPageParams(page: number, status: StatusFilter, search: string): OrderPageParams {
  const params: OrderPageParams = { page, page_size: PAGE_SIZE };
  if (status !== 'all') params.status = status;
  const text = search.trim();
  if (text !== '') params.search = text;
  return params;
}
