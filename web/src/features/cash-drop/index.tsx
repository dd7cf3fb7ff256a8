import { useState } from 'react';
import { Link } from 'react-router';
import { toast } from 'sonner';
import { ConfirmModal } from '@/components/ConfirmModal';
import { failureText } from '@/api/errors';
import { formatDateTime, formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useSettingsStore } from '@/stores/settings';
import { CASH_ACTIONS, cashActionName, recordCashMovement, type CashAction } from './recordCashMovement';
import '@/components/back-office.css';
import './cashDrop.css';

const RECENT = 20;

export default function CashDropScreen() {
  const currency = useSettingsStore((s) => s.currency);
  const openingFloat = useCashDrawerStore((s) => s.openingFloat);
  const movements = useCashDrawerStore((s) => s.movements);
  const expected = useCashDrawerStore((s) => s.expectedCash());
  const [action, setAction] = useState<CashAction>('drop');
  const [amount, setAmount] = useState('');
  const [reason, setReason] = useState('');
  const [busy, setBusy] = useState(false);
  const [askNewCount, setAskNewCount] = useState(false);

  const record = async () => {
    setAskNewCount(false);
    setBusy(true);
    try {
      const outcome = await recordCashMovement(action, amount, reason, { currency });
      (outcome.queued || outcome.warning ? toast.warning : toast.success)(outcome.message);
      setAmount('');
      setReason('');
    } catch (failure) {
      toast.error(failureText(failure, 'Unable to record cash movement.'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <ScreenLayout title="Cash Drop / Paid Out" actions={<Link className="bo-button" to="/close-session">Close Session</Link>}>
      <div className="bo bo-narrow cash-drop">
        <div className="bo-tiles cash-tiles">
          <div className="bo-tile">
            <div className="bo-tile-label">Opening float</div>
            <div className="bo-tile-value">{formatMoney(openingFloat, currency)}</div>
          </div>
          <div className="bo-tile">
            <div className="bo-tile-label">Expected cash</div>
            <div className="bo-tile-value">{formatMoney(expected, currency)}</div>
          </div>
        </div>

        <form
          noValidate
          className="bo-card bo-form"
          onSubmit={(event) => {
            event.preventDefault();
            if (busy) return;
            // A new float starts a new count: the movements so far leave the expected cash, so ask first.
            if (action === 'float' && movements.length > 0) setAskNewCount(true);
            else void record();
          }}
        >
          <div className="bo-segments cash-actions" role="group" aria-label="Cash action">
            {CASH_ACTIONS.map((name) => (
              <button key={name} type="button" className="bo-button" aria-pressed={action === name} onClick={() => setAction(name)}>
                {cashActionName(name)}
              </button>
            ))}
          </div>
          <label className="bo-field">
            Amount
            <input type="number" inputMode="decimal" step="any" value={amount} onChange={(event) => setAmount(event.target.value)} />
          </label>
          {action !== 'float' ? (
            <label className="bo-field">
              Reason
              <input type="text" value={reason} onChange={(event) => setReason(event.target.value)} />
            </label>
          ) : null}
          <button type="submit" className="bo-button bo-primary" disabled={busy}>Record</button>
        </form>

        <ConfirmModal
          open={askNewCount}
          title="Start a new count?"
          message={`The drawer holds ${movements.length} ${movements.length === 1 ? 'movement' : 'movements'} since its float was set. A new float starts a new count: the expected cash leaves them out. Close the session first to keep them in this count.`}
          confirmText="Start a new count"
          danger
          onConfirm={() => void record()}
          onCancel={() => setAskNewCount(false)}
        />

        <section className="bo-card" aria-labelledby="recent-movements">
          <h2 id="recent-movements" className="bo-section-title">Recent movements</h2>
          {movements.length === 0 ? (
            <p className="bo-muted">None yet</p>
          ) : (
            <ul className="bo-plain cash-movements">
              {movements.slice(0, RECENT).map((movement) => (
                <li key={movement.id} className="cash-movement">
                  <span className="cash-movement-type">{cashActionName(movement.type).toUpperCase()}</span>
                  <span className="bo-amount">{formatMoney(movement.amount, currency)}</span>
                  <span className="bo-muted cash-movement-time">{formatDateTime(movement.at)}</span>
                </li>
              ))}
            </ul>
          )}
        </section>
      </div>
    </ScreenLayout>
  );
}
