import { useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { ManagerRequired } from '@/session/ManagerRequired';
import { failureText } from '@/api/errors';
import { useRouteOrderId } from '@/session/routeOrder';
import { useCapabilities } from '@/session/capabilities';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useSettingsStore } from '@/stores/settings';
import { ConfirmModal } from '@/components/ConfirmModal';
import { useIssueRefund } from './api/refund';
import { fieldNumber, REFUND_REASONS, type RefundMode, type RefundReason } from './refundWorkflow';
import '@/session/manager.css';

function RefundForm({ orderRef }: { orderRef: string }) {
  const currency = useSettingsStore((s) => s.currency);
  const recordCashRefund = useCashDrawerStore((s) => s.recordCashRefund);
  const navigate = useNavigate();
  const issueRefund = useIssueRefund();
  const [mode, setMode] = useState<RefundMode>('full');
  const [amountText, setAmountText] = useState('');
  const [reason, setReason] = useState<RefundReason>(REFUND_REASONS[0]);
  const [confirming, setConfirming] = useState(false);
  const [busy, setBusy] = useState(false);

  const typed = fieldNumber(amountText);
  const partialReady = Number.isFinite(typed) && typed > 0;
  const label = mode === 'full' ? 'Issue Full Refund' : `Issue ${formatMoney(Number.isFinite(typed) ? typed : 0, currency)}`;

  const refund = async () => {
    setBusy(true);
    try {
      const plan = await issueRefund.mutateAsync({ routeId: orderRef, mode, amountText, reason });
      if (plan.cashPart > 0) recordCashRefund(plan.cashPart, String(plan.orderId));
      toast.success('Refund processed');
      void navigate('/receipts');
    } catch (failure) {
      toast.error(failureText(failure, 'Refund failed'));
    } finally {
      setConfirming(false);
      setBusy(false);
    }
  };

  return (
    <div className="manager-card">
      <div className="segmented" role="group" aria-label="Refund type">
        <button type="button" aria-pressed={mode === 'full'} onClick={() => setMode('full')}>Full Refund</button>
        <button type="button" aria-pressed={mode === 'partial'} onClick={() => setMode('partial')}>Partial Refund</button>
      </div>
      {mode === 'partial' ? (
        <label className="manager-field">
          Amount
          <input type="number" inputMode="decimal" step="0.01" min="0" placeholder="0.00" value={amountText}
            onChange={(event) => setAmountText(event.target.value)} />
        </label>
      ) : null}
      <label className="manager-field">
        Reason
        <select value={reason} onChange={(event) => setReason(event.target.value as RefundReason)}>
          {REFUND_REASONS.map((r) => <option key={r} value={r}>{r}</option>)}
        </select>
      </label>
      <button type="button" className="manager-button danger wide" disabled={(mode === 'partial' && !partialReady) || busy}
        onClick={() => setConfirming(true)}>
        {label}
      </button>
      <ConfirmModal
        open={confirming}
        title="Confirm refund"
        message="This action cannot be undone."
        danger
        confirmText={busy ? 'Refunding…' : 'Refund'}
        onConfirm={() => {
          if (!busy) void refund();
        }}
        onCancel={() => {
          if (!busy) setConfirming(false);
        }}
      />
    </div>
  );
}

export default function RefundScreen() {
  const orderRef = useRouteOrderId();
  const { canRefund } = useCapabilities();
  return (
    <ScreenLayout title="Refund" subtitle={`Order #${orderRef}`}>
      <div className="manager-page">
        {canRefund ? <RefundForm orderRef={orderRef} /> : <ManagerRequired action="issue refunds" />}
      </div>
    </ScreenLayout>
  );
}
