import { useEffect, useState } from 'react';
import { EmptyState } from '@/components/EmptyState';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { Skeleton } from '@/components/Skeleton';
import { useSettingsStore } from '@/stores/settings';
import { useUserStore } from '@/stores/user';
import { KdsTicketCard } from './KdsTicketCard';
import { isActive, stationOptions } from './kdsOrder';
import { useKdsBump } from './useKdsBump';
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
  const forwarding = useKdsForwarding(orders, hardware);

  const bump = useKdsBump(setOrders);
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
                unsentError={forwarding.unsent.get(order.id)?.error}
                onSendAgain={forwarding.sendAgain}
              />
            ))}
          </div>
        </>
      )}
    </ScreenLayout>
  );
}
