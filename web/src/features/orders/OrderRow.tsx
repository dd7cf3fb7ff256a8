import { formatDateTime, formatMoney } from '@/components/format';
import { orderLabel, statusBadges, statusLabels, type OrderRecord } from '@/lib/orderRecord';

/** "2x Latte, 1x Scone, 1x Tea, +2 more" from the first three lines. */
export function lineSummary(order: OrderRecord): string {
  const shown = order.items.slice(0, 3).map((line) => `${line.quantity}x ${line.name}`).join(', ');
  const more = order.items.length - 3;
  return more > 0 ? `${shown}, +${more} more` : shown;
}

export interface RowAction {
  label: 'Void' | 'Reopen' | 'Refund';
  busy: boolean;
  run: () => void;
}

interface OrderRowProps {
  order: OrderRecord;
  currency: string;
  action?: RowAction;
  onOpen?: () => void;
}

export function OrderRow({ order, currency, action, onOpen }: OrderRowProps) {
  const label = orderLabel(order);
  const summary = lineSummary(order);
  const opens = onOpen !== undefined;
  return (
    <li
      className={opens ? 'order-row opens' : 'order-row'}
      role={opens ? 'button' : undefined}
      tabIndex={opens ? 0 : undefined}
      aria-label={`Order #${label}`}
      onClick={onOpen}
      onKeyDown={(event) => {
        if (opens && (event.key === 'Enter' || event.key === ' ') && event.target === event.currentTarget) {
          event.preventDefault();
          onOpen();
        }
      }}
    >
      <div className="order-row-top">
        <div className="order-row-title">
          <span className="order-number">#{label}</span>
          <span className={`order-badge tone-${statusBadges[order.status]}`}>{statusLabels[order.status]}</span>
          {order.tableNumber ? <span className="order-table">Table {order.tableNumber}</span> : null}
        </div>
        <div className="order-row-end">
          <span className="order-total">{formatMoney(order.total, currency)}</span>
          {action ? (
            <button
              type="button"
              className={`order-action ${action.label.toLowerCase()}`}
              disabled={action.busy}
              onClick={(event) => {
                event.stopPropagation();
                action.run();
              }}
              onKeyDown={(event) => event.stopPropagation()}
            >
              {action.busy ? '...' : action.label}
            </button>
          ) : null}
        </div>
      </div>
      <div className="order-row-meta">
        <span>{formatDateTime(order.createdAt)}</span>
        {summary !== '' ? <span className="order-summary">{summary}</span> : null}
      </div>
    </li>
  );
}
