import { useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { posApi } from '@/api/posApi';
import { unwrapResult } from '@/api/result';
import { formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { normalizeOrder } from '@/lib/orderRecord';
import { ManagerRequired } from '@/session/ManagerRequired';
import { failureText } from '@/api/errors';
import { useRouteOrderId } from '@/session/routeOrder';
import { useCapabilities } from '@/session/capabilities';
import { useSettingsStore } from '@/stores/settings';
import { discountOrderId, discountValue, planDiscount, type DiscountMode } from './discountWorkflow';
import '@/session/manager.css';

/** The order's subtotal before discount, or null when it cannot be read. */
async function subtotalOf(orderId: number): Promise<number | null> {
  try {
    return normalizeOrder(await unwrapResult(posApi.getOrder(orderId)))?.subtotal ?? null;
  } catch {
    return null;
  }
}

function DiscountForm({ orderRef, maxDiscountPct }: { orderRef: string; maxDiscountPct: number }) {
  const currency = useSettingsStore((s) => s.currency);
  const navigate = useNavigate();
  const [mode, setMode] = useState<DiscountMode>('percent');
  const [valueText, setValueText] = useState('');
  const [busy, setBusy] = useState(false);

  const typed = discountValue(valueText);
  const ready = Number.isFinite(typed) && typed > 0;
  const shown = Number.isFinite(typed) ? typed : 0;
  const label = mode === 'percent' ? `Apply ${shown}%` : `Apply ${formatMoney(shown, currency)}`;

  const apply = async () => {
    setBusy(true);
    try {
      const orderId = discountOrderId(orderRef);
      const needsSubtotal = mode === 'flat' && maxDiscountPct > 0 && orderId !== null;
      const subtotal = needsSubtotal ? await subtotalOf(orderId) : null;
      const request = planDiscount({ routeId: orderRef, mode, valueText, maxDiscountPct, subtotal });
      await unwrapResult(posApi.applyDiscount(request.orderId, request.body));
      toast.success('Discount applied');
      void navigate(-1);
    } catch (failure) {
      toast.error(failureText(failure, 'Could not apply discount'));
    } finally {
      setBusy(false);
    }
  };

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
      <button type="button" className="manager-button primary wide" disabled={!ready || busy} onClick={() => void apply()}>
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
