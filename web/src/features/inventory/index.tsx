import { useQuery } from '@tanstack/react-query';
import { useMemo, useState } from 'react';
import { PackageSearch } from 'lucide-react';
import { EmptyState } from '@/components/EmptyState';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { SearchBar } from '@/components/SearchBar';
import { Skeleton } from '@/components/Skeleton';
import { useLoadFailureToast } from '@/components/useLoadFailureToast';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { stockLocationsQuery, stockQuery } from './api/stock';
import { MovementDialog } from './MovementDialog';
import { filterStockItems, lowStockBanner, type StockItem } from './stockItem';
import { STOCK_ACTIONS, type StockAction } from './stockMovement';
import '@/components/back-office.css';
import './inventory.css';

const NONE: StockItem[] = [];

export default function InventoryScreen() {
  const locationId = useTerminalContextStore((s) => s.locationId);
  const employeeId = useEmployeeSessionStore((s) => s.employee?.id ?? null);
  const stock = useQuery(stockQuery(locationId));
  useLoadFailureToast(stock.errorUpdatedAt, 'Failed to load inventory');
  const { data: locations = [] } = useQuery(stockLocationsQuery());
  const [search, setSearch] = useState('');
  const [open, setOpen] = useState<{ item: StockItem; action: StockAction } | null>(null);
  const items = stock.data?.items ?? NONE;
  const low = stock.data?.low ?? NONE;

  const lowIds = useMemo(() => new Set(low.map((item) => item.itemId)), [low]);
  const destinations = useMemo(() => locations.filter((location) => location.id !== locationId), [locations, locationId]);
  const banner = lowStockBanner(low);
  const shown = filterStockItems(items, search);

  return (
    <ScreenLayout
      title="Inventory"
      subtitle={`Branch ${locationId ?? ''}`}
      actions={<button type="button" className="bo-button" onClick={() => void stock.refetch()}>Refresh</button>}
    >
      <div className="bo">
        {banner ? (
          <div className="inventory-banner bo-tone-amber bo-toned" role="status">
            <strong>{banner.headline}</strong>
            {banner.names ? <span>{banner.names}</span> : null}
          </div>
        ) : null}
        <SearchBar value={search} onChange={setSearch} placeholder="Search items…" />
        {stock.isFetching ? (
          <Skeleton rows={8} />
        ) : shown.length === 0 ? (
          <EmptyState icon={<PackageSearch aria-hidden="true" />} title="No items found" />
        ) : (
          <ul className="bo-list inventory-list" aria-label="Stock">
            {shown.map((item) => {
              const isLow = lowIds.has(item.itemId);
              return (
                <li key={item.itemId} className="bo-row inventory-row">
                  <div className="bo-row-main">
                    <div className="bo-row-title">
                      {item.name}
                      {isLow ? <span className="bo-badge bo-toned bo-tone-amber">LOW</span> : null}
                    </div>
                    {item.sku ? <div className="bo-row-sub">{item.sku}</div> : null}
                  </div>
                  <div className={isLow ? 'inventory-qty bo-text-amber' : 'inventory-qty'}>
                    {item.currentQty} <span className="bo-muted">{item.unit}</span>
                  </div>
                  <div className="inventory-actions">
                    {STOCK_ACTIONS.map(({ action, label, tone }) => (
                      <button
                        key={action}
                        type="button"
                        className={`bo-button bo-toned bo-tone-${tone}`}
                        aria-label={`${label} ${item.name}`}
                        disabled={action === 'transfer' && destinations.length === 0}
                        onClick={() => setOpen({ item, action })}
                      >
                        {label}
                      </button>
                    ))}
                  </div>
                </li>
              );
            })}
          </ul>
        )}
      </div>
      {open ? (
        <MovementDialog
          item={open.item}
          action={open.action}
          locationId={locationId}
          employeeId={employeeId}
          destinations={destinations}
          onClose={() => setOpen(null)}
          onRecorded={() => setOpen(null)}
        />
      ) : null}
    </ScreenLayout>
  );
}
