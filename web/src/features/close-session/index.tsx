import { useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { failureText, messageOr } from '@/api/errors';
import { formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { computeCloseSession, NoOpenSessionError } from '@/stores/queues/sessionOps';
import { useSettingsStore } from '@/stores/settings';
import { useDaySummary } from '@/components/daySummary/useDaySummary';
import { useCloseSession } from './api/closeSession';
import { shownVariance, varianceTone } from './variance';
import '@/components/back-office.css';
import './closeSession.css';

export const NO_SESSION_TO_CLOSE = 'This terminal has no open register session to close.';

export default function CloseSessionScreen() {
  const navigate = useNavigate();
  const currency = useSettingsStore((s) => s.currency);
  const expected = useCashDrawerStore((s) => s.expectedCash());
  const { summary } = useDaySummary();
  const closeSession = useCloseSession();
  const [counted, setCounted] = useState('');
  const [closing, setClosing] = useState(false);
  const variance = shownVariance(expected, counted);

  const close = async () => {
    let payload;
    try {
      payload = computeCloseSession({ expected, actualInput: counted });
    } catch (refusal) {
      toast.error(failureText(refusal, 'Unable to close session.'));
      return;
    }
    setClosing(true);
    let status;
    try {
      ({ status } = await closeSession.mutateAsync(payload));
    } catch (failure) {
      setClosing(false);
      toast.error(failure instanceof NoOpenSessionError ? NO_SESSION_TO_CLOSE : messageOr(failure, 'Unable to close session.'));
      return;
    }
    useCashDrawerStore.getState().closeDrawer();
    if (status === 'queued') toast.warning('Session close saved locally and will sync later');
    else toast.success('Session closed');
    setClosing(false);
    void navigate('/day-summary');
  };

  return (
    <ScreenLayout title="Close Session">
      <div className="bo bo-narrow">
        <form
          noValidate
          className="bo-card bo-form close-session"
          onSubmit={(event) => {
            event.preventDefault();
            if (!closing) void close();
          }}
        >
          <div className="close-figures">
            <div className="close-figure close-expected">
              <span className="bo-tile-label">Expected cash in drawer</span>
              <span className="bo-tile-value">{formatMoney(expected, currency)}</span>
            </div>
            {summary ? (
              <>
                <div className="close-figure">
                  <span className="bo-tile-label">Gross sales</span>
                  <span className="bo-amount">{formatMoney(summary.grossSales, currency)}</span>
                </div>
                <div className="close-figure">
                  <span className="bo-tile-label">Tips</span>
                  <span className="bo-amount">{formatMoney(summary.tips, currency)}</span>
                </div>
              </>
            ) : null}
          </div>
          <label className="bo-field">
            Actual counted cash
            <input type="number" inputMode="decimal" step="any" placeholder="0.00" value={counted} onChange={(event) => setCounted(event.target.value)} />
          </label>
          <p className={`close-variance bo-text-${varianceTone(variance)}`} role="status">
            {`Variance: ${formatMoney(variance, currency)}`}
          </p>
          <button type="submit" className="bo-button bo-primary" disabled={closing}>
            {closing ? 'Closing…' : 'Close Session'}
          </button>
        </form>
      </div>
    </ScreenLayout>
  );
}
