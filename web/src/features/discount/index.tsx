import { useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { useOneAtATime } from '@/components/useOneAtATime';
import { ManagerRequired } from '@/session/ManagerRequired';
import { failureText } from '@/api/errors';
import { useRouteOrderId } from '@/session/routeOrder';
import { useCapabilities } from '@/session/capabilities';
import { useSettingsStore } from '@/stores/settings';
import { useApplyDiscount } from './api/applyDiscount';
import { discountValue, type DiscountMode } from './discountWorkflow';
import '@/session/manager.css';

function DiscountForm({ orderRef, maxDiscountPct }: { orderRef: string; maxDiscountPct: number }) {
  const currency = useSettingsStore((s) => s.currency);
  const navigate = useNavigate();
  const [mode, setMode] = useState<DiscountMode>('percent');
  const [valueText, setValueText] = useState('');
  const discount = useApplyDiscount();
  const { busy: applying, exclusive } = useOneAtATime();

  const typed = discountValue(valueText);
  const ready = Number.isFinite(typed) && typed > 0;
  const shown = Number.isFinite(typed) ? typed : 0;
  const label = mode === 'percent' ? `Apply ${shown}%` : `Apply ${formatMoney(shown, currency)}`;

  const apply = exclusive(async () => {
    try {
      await discount.mutateAsync({ orderRef, mode, valueText, maxDiscountPct });
      toast.success('Discount applied');
      void navigate(-1);
    } catch (failure) {
      toast.error(failureText(failure, 'Could not apply discount'));
    }
  });

  return (
    <div className="manager-card">
      <div className="segmented" role="group" aria-label="Discount type">
        <button type="button" aria-pressed={mode === 'percent'} onClick={() => setMode('percent')}>Percent</button>
        <button type="button" aria-pressed={mode === 'flat'} onClick={() => setMode('flat')}>Flat amount</button>
      </div>
      <label className="manager-field">
        {mode === 'percent' ? 'Discount %' : 'Amount'}
        <input type="number" inputMode="decimal" min="0" step={mode === 'percent' ? '1' : '0.01'}
          placeholder={mode === 'percent' ? '10' : '5.00'} value={valueText} onChange={(event) => setValueText(event.target.value)} />
      </label>
      <button type="button" className="manager-button primary wide" disabled={!ready || applying} onClick={() => void apply()}>
        {label}
      </button>
    </div>
  );
}

export default function DiscountScreen() {
  const orderRef = useRouteOrderId();
  const { canApplyDiscount, maxDiscountPct } = useCapabilities();
  return (
    <ScreenLayout title="Apply Discount" subtitle={`Order #${orderRef}`}>
      <div className="manager-page">
        {canApplyDiscount ? <DiscountForm orderRef={orderRef} maxDiscountPct={maxDiscountPct} /> : <ManagerRequired action="apply discounts" />}
      </div>
    </ScreenLayout>
  );
}
