import { useQuery } from '@tanstack/react-query';
import { useNavigate } from 'react-router';
import { EmptyState } from '@/components/EmptyState';
import { formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { Skeleton } from '@/components/Skeleton';
import { tableRoute } from '@/lib/tableRoute';
import { useSettingsStore } from '@/stores/settings';
import { tablesQuery } from './api/tables';
import type { DiningTable } from './diningTable';
import './tables.css';

export default function TablesScreen() {
  const navigate = useNavigate();
  const currency = useSettingsStore((s) => s.currency);
  const { data: tables, isPending } = useQuery(tablesQuery());

  const open = (table: DiningTable) => void navigate(tableRoute(table.number, table.id));

  return (
    <ScreenLayout title="Tables">
      {isPending ? (
        <Skeleton rows={6} />
      ) : tables === undefined ? (
        <EmptyState title="Failed to load" message="Failed to load tables" />
      ) : tables.length === 0 ? (
        <EmptyState title="No tables configured" />
      ) : (
        <div className="tables-grid">
          {tables.map((table) => (
            <button key={table.id} type="button" className={`table-card table-${table.status}`} onClick={() => open(table)}>
              <span className="table-card-top">
                <strong>#{table.number}</strong>
                <span className="table-status">{table.status.toUpperCase()}</span>
              </span>
              <span className="table-guests">
                {table.guests ?? 0}/{table.seats} guests
              </span>
              {table.server ? <span className="table-server">Server: {table.server}</span> : null}
              {table.total !== undefined && table.total > 0 ? <span className="table-total">{formatMoney(table.total, currency)}</span> : null}
            </button>
          ))}
        </div>
      )}
    </ScreenLayout>
  );
}
