import { useNavigate, useSearchParams } from 'react-router';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { SearchBar } from '@/components/SearchBar';
import { ListBody } from '@/components/ListBody';
import { ManagerRequired } from '@/session/ManagerRequired';
import { useCapabilities } from '@/session/capabilities';
import { useSettingsStore } from '@/stores/settings';
import { OrderRow, type RowAction } from './OrderRow';
import { isOpenStatus, statusLabels, type OrderRecord } from '@/lib/orderRecord';
import { useOrderWorkflow } from './useOrderWorkflow';
import { useOrderList } from './useOrderList';
import { PAGE_SIZE, type StatusFilter } from './orderPage';
import './orders.css';

const FILTERS: readonly StatusFilter[] = ['all', 'pending', 'preparing', 'ready', 'paid', 'voided', 'refunded'];

/** "Page 3 · 51-57 of 57", or "Page 1" when nothing is counted. */
export function footerText(page: number, rows: number, totalCount: number): string {
  if (totalCount <= 0) return `Page ${page}`;
  const first = (page - 1) * PAGE_SIZE + 1;
  return `Page ${page} · ${first}-${first + rows - 1} of ${totalCount}`;
}

function OrderList({ reopenMode }: { reopenMode: boolean }) {
  const list = useOrderList();
  const { canVoid } = useCapabilities();
  const currency = useSettingsStore((s) => s.currency);
  const navigate = useNavigate();
  const { voiding, reopening, voidOrder, reopenOrder } = useOrderWorkflow(list.setOrderStatus);

  const actionFor = (order: OrderRecord): RowAction | undefined => {
    if (reopenMode) {
      return order.status === 'paid' ? { label: 'Reopen', busy: reopening.has(order.id), run: () => void reopenOrder(order) } : undefined;
    }
    // The refund screen asks for a manager's approval itself when the operator may not refund.
    if (order.status === 'paid') return { label: 'Refund', busy: false, run: () => void navigate(`/refund/${encodeURIComponent(order.id)}`) };
    return canVoid && isOpenStatus(order.status) ? { label: 'Void', busy: voiding.has(order.id), run: () => void voidOrder(order) } : undefined;
  };

  const body = (
    <ListBody loading={list.loading} error={list.error} empty={list.orders.length === 0} rows={8}
      skeletonStyle={{ padding: '0.5rem 0' }} emptyTitle="No orders">
      <ul className="order-list">
        {list.orders.map((order) => (
          <OrderRow key={order.id} order={order} currency={currency} action={actionFor(order)}
            onOpen={reopenMode || !isOpenStatus(order.status) ? undefined : () => void navigate(`/payment/${encodeURIComponent(order.id)}`)} />
        ))}
      </ul>
    </ListBody>
  );

  return (
    <div className="orders-page">
      {reopenMode ? <p className="orders-notice" role="status">Manager override approved - select a paid order below to reopen it.</p> : null}
      <SearchBar value={list.search} onChange={list.setSearch} placeholder="Search orders..." />
      <div className="order-filters" role="group" aria-label="Status">
        {FILTERS.map((filter) => (
          <button key={filter} type="button" aria-pressed={list.status === filter} onClick={() => list.setStatus(filter)}>
            {filter === 'all' ? 'All' : statusLabels[filter]}
          </button>
        ))}
      </div>
      <div className="order-list-body">{body}</div>
      <div className="order-footer">
        <span>{footerText(list.page, list.orders.length, list.totalCount)}</span>
        <div className="order-pager">
          <button type="button" disabled={list.page <= 1} onClick={() => list.setPage(list.page - 1)}>Prev</button>
          <button type="button" disabled={!list.hasMore} onClick={() => list.setPage(list.page + 1)}>Next</button>
        </div>
      </div>
    </div>
  );
}

export default function OrdersScreen() {
  const [params] = useSearchParams();
  const reopenMode = params.get('reopen') === '1';
  const { canVoid } = useCapabilities();
  return (
    <ScreenLayout title="Orders">
      {/* Putting a paid order back is a manager's action, as voiding is. */}
      {reopenMode && !canVoid ? <ManagerRequired action="reopen paid orders" /> : <OrderList reopenMode={reopenMode} />}
    </ScreenLayout>
  );
}
