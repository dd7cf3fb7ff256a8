import { useEffect, useState } from 'react';
import { useNavigate } from 'react-router';
import { posApi, unwrapResult } from '@/api';
import { EmptyState } from '@/components/EmptyState';
import { formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { Skeleton } from '@/components/Skeleton';
import { useSettingsStore } from '@/stores/settings';
import { parseTables, type DiningTable } from './diningTable';
import './tables.css';

type Load = { state: 'loading' } | { state: 'failed' } | { state: 'loaded'; tables: DiningTable[] };

export default function TablesScreen() {
  const navigate = useNavigate();
  const currency = useSettingsStore((s) => s.currency);
  const [load, setLoad] = useState<Load>({ state: 'loading' });

  useEffect(() => {
    let live = true;
    unwrapResult(posApi.getTables())
      .then((reply) => live && setLoad({ state: 'loaded', tables: parseTables(reply) }))
      .catch(() => live && setLoad({ state: 'failed' }));
    return () => {
      live = false;
    };
  }, []);

  const open = (table: DiningTable) => void navigate(`/?${new URLSearchParams({ table: table.number })}`);

  return (
    <ScreenLayout title="Tables">
      {load.state === 'loading' ? (
        <Skeleton rows={6} />
      ) : load.state === 'failed' ? (
        <EmptyState title="Failed to load" message="Failed to load tables" />
      ) : load.tables.length === 0 ? (
        <EmptyState title="No tables configured" />
      ) : (
        <div className="tables-grid">
          {load.tables.map((table) => (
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
