import { useCallback, useEffect, useState } from 'react';
import { toast } from 'sonner';
import { posApi, unwrapResult } from '@/api';
import { EmptyState } from '@/components/EmptyState';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { Skeleton } from '@/components/Skeleton';
import { readPositiveInt } from '@/lib/ids';
import { useSettingsStore } from '@/stores/settings';
import { useUserStore } from '@/stores/user';
import { KdsTicketCard } from './KdsTicketCard';
import { isActive, nextStatus, stationOptions, type KdsOrder } from './kdsOrder';
import { useKdsForwarding } from './useKdsForwarding';
import { useKdsKeyboard } from './useKdsKeyboard';
import { useKdsOrders } from './useKdsOrders';
import { useKdsRealtime } from './useKdsRealtime';
import './kds.css';

function useSecondTicker(): number {
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    const timer = setInterval(() => setNow(Date.now()), 1000);
    return () => clearInterval(timer);
  }, []);
  return now;
}

export default function KitchenDisplayScreen() {
  const station = useSettingsStore((s) => s.kdsStation);
  const setKdsStation = useSettingsStore((s) => s.setKdsStation);
  const hardware = useSettingsStore((s) => s.kdsHardware);
  const userId = useUserStore((s) => s.userId);
  const { orders, setOrders, loading, reload } = useKdsOrders(station === 'all' ? undefined : station);
  const now = useSecondTicker();

  useKdsRealtime(userId, station, reload);
  useKdsForwarding(orders, hardware);

  const bump = useCallback(
    (order: KdsOrder) => {
      const id = readPositiveInt(order.id);
      if (id === null) {
        toast.error('Select a valid KDS item before updating status.');
        return;
      }
      const status = nextStatus(order.status);
      setOrders((list) => list.map((row) => (row.id === order.id ? { ...row, status } : row)));
      // Failures are ignored: the server's next change event reloads the list anyway.
      unwrapResult(posApi.updateKDSItemStatus(id, status)).catch(() => undefined);
    },
    [setOrders],
  );
  const selected = useKdsKeyboard(orders, bump);
  const selectedId = orders.filter(isActive)[selected]?.id;

  const picker = (
    <select className="kds-station-select" aria-label="Station" value={station} onChange={(event) => setKdsStation(event.target.value)}>
      {stationOptions(orders, station).map((option) => (
        <option key={option.value} value={option.value}>
          {option.label}
        </option>
      ))}
    </select>
  );

  return (
    <ScreenLayout title="Kitchen Display" subtitle={`Station: ${station}`} actions={picker}>
      {loading ? (
        <Skeleton rows={6} />
      ) : orders.length === 0 ? (
        <EmptyState title="No active tickets" />
      ) : (
        <>
          <p className="kds-hint">Keys 1–9 bump ticket · Arrow keys navigate · Enter bump selected</p>
          <div className="kds-grid">
            {orders.map((order, index) => (
              <KdsTicketCard
                key={order.id}
                order={order}
                position={index + 1}
                selected={order.id === selectedId}
                nowMs={now}
                onBump={bump}
              />
            ))}
          </div>
        </>
      )}
    </ScreenLayout>
  );
}
