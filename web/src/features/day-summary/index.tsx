import { Link } from 'react-router';
import { formatMoney } from '@/components/format';
import { EmptyState } from '@/components/EmptyState';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { Skeleton } from '@/components/Skeleton';
import { useSettingsStore } from '@/stores/settings';
import type { DaySummary } from '@/components/daySummary/daySummary';
import { useDaySummary } from '@/components/daySummary/useDaySummary';
import '@/components/back-office.css';

const TILES: readonly { label: string; field: keyof Omit<DaySummary, 'date'>; tone?: 'green' | 'red'; plain?: boolean }[] = [
  { label: 'Gross sales', field: 'grossSales', tone: 'green' },
  { label: 'Net sales', field: 'netSales' },
  { label: 'Tax', field: 'taxCollected' },
  { label: 'Tips', field: 'tips', tone: 'green' },
  { label: 'Refunds', field: 'refunds', tone: 'red' },
  { label: 'Voids', field: 'voids', tone: 'red' },
  { label: 'Orders', field: 'orderCount', plain: true },
  { label: 'Avg ticket', field: 'averageTicket' },
  { label: 'Opening float', field: 'openingFloat' },
  { label: 'Cash drops', field: 'cashDrops' },
  { label: 'Expected cash', field: 'closingCash' },
];

export default function DaySummaryScreen() {
  const currency = useSettingsStore((s) => s.currency);
  const { summary, loading, error } = useDaySummary();

  let body;
  if (loading) body = <Skeleton rows={8} />;
  else if (error !== null || !summary) body = <EmptyState title="Unable to load" message={error ?? undefined} />;
  else {
    body = (
      <ul className="bo-plain bo-tiles day-tiles" aria-label="Day figures">
        {TILES.map(({ label, field, tone, plain }) => (
          <li key={field} className="bo-tile">
            <div className="bo-tile-label">{label}</div>
            <div className={tone ? `bo-tile-value bo-text-${tone}` : 'bo-tile-value'}>
              {plain ? String(summary[field]) : formatMoney(summary[field], currency)}
            </div>
          </li>
        ))}
      </ul>
    );
  }

  return (
    <ScreenLayout title="Day Summary" subtitle={summary?.date} actions={<Link className="bo-button" to="/close-session">Close Session</Link>}>
      <div className="bo">{body}</div>
    </ScreenLayout>
  );
}
