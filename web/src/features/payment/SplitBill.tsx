import { useRef, useState } from 'react';
import { useNavigate, useParams } from 'react-router';
import { toast } from 'sonner';
import { formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { useCartStore } from '@/stores/cart/cartStore';
import { useCartFigures } from '@/stores/cart/useCartFigures';
import { useSettingsStore } from '@/stores/settings';
import { useSplitOrder } from './api/splitOrder';
import { evenShares, seatOf, SplitError, splitOrderId, ticketsText } from './splitRequest';
import './payment.css';

type Mode = 'seat' | 'amount' | 'items';
const MODES: readonly Mode[] = ['seat', 'amount', 'items'];

/** Divides the active cart's order into tickets by seat and asks the server to split it. */
export default function SplitBill() {
  const { orderId } = useParams();
  const navigate = useNavigate();
  const items = useCartStore((s) => s.items);
  const cartAmount = useCartFigures().total;
  const serverOrderId = useCartStore((s) => s.serverOrderId);
  const currency = useSettingsStore((s) => s.currency);
  const splitOrder = useSplitOrder();
  const [mode, setMode] = useState<Mode>('seat');
  const [count, setCount] = useState(2);
  const [seats, setSeats] = useState<Record<string, number>>({});
  const [amounts, setAmounts] = useState<number[]>(() => evenShares(cartAmount, 2));
  const [busy, setBusy] = useState(false);
  const splitting = useRef(false);
  const money = (amount: number) => formatMoney(amount, currency);

  const changeCount = (next: number) => {
    const value = Math.max(2, next);
    setCount(value);
    setAmounts(evenShares(cartAmount, value));
  };

  const confirm = async () => {
    const target = splitOrderId(serverOrderId, orderId);
    if (target === null) {
      toast.success(`${ticketsText(count)} (local)`);
      void navigate(-1);
      return;
    }
    if (splitting.current) return;
    splitting.current = true;
    setBusy(true);
    try {
      await splitOrder.mutateAsync({ orderId: target, lines: items, seats, count });
      toast.success(ticketsText(count));
      void navigate(-1);
    } catch (failure) {
      toast.error(failure instanceof SplitError ? failure.message : 'Failed to split order');
    } finally {
      splitting.current = false;
      setBusy(false);
    }
  };

  const seatTotal = (seat: number) =>
    items.filter((line) => seatOf(seats, line.lineId, count) === seat).reduce((sum, line) => sum + line.price * line.quantity, 0);
  const seatNumbers = Array.from({ length: count }, (_, index) => index + 1);

  return (
    <ScreenLayout title="Split Payment" subtitle={`Order #${orderId ?? 'current'}`}>
      <div className="split-page">
        <div className="split-modes" role="group" aria-label="Split mode">
          {MODES.map((word) => (
            <button
              key={word}
              type="button"
              className={mode === word ? 'split-mode is-selected' : 'split-mode'}
              aria-pressed={mode === word}
              onClick={() => setMode(word)}
            >
              {`By ${word}`}
            </button>
          ))}
        </div>

        <section className="pay-card">
          <div className="split-count">
            <span>Number of splits</span>
            <button type="button" className="square-button" aria-label="Fewer splits" onClick={() => changeCount(count - 1)}>
              −
            </button>
            <output aria-label="Number of splits">{count}</output>
            <button type="button" className="square-button" aria-label="More splits" onClick={() => changeCount(count + 1)}>
              +
            </button>
          </div>
          <p className="pay-muted">{`Even split: ${money(cartAmount / count)}`}</p>
        </section>

        {mode === 'seat' ? (
          <>
            <section className="pay-card">
              <ul className="split-lines">
                {items.map((line) => (
                  <li key={line.lineId}>
                    <span>{`${line.quantity}× ${line.name}`}</span>
                    <span>{money(line.price * line.quantity)}</span>
                    <select
                      aria-label={`Seat for ${line.name}`}
                      value={seatOf(seats, line.lineId, count)}
                      onChange={(event) => setSeats((chosen) => ({ ...chosen, [line.lineId]: Number(event.target.value) }))}
                    >
                      {seatNumbers.map((seat) => (
                        <option key={seat} value={seat}>{`Seat ${seat}`}</option>
                      ))}
                    </select>
                  </li>
                ))}
              </ul>
            </section>
            <div className="split-grid">
              {seatNumbers.map((seat) => (
                <section key={seat} className="pay-card" aria-label={`Seat ${seat}`}>
                  <span className="pay-muted">{`Seat ${seat}`}</span>
                  <strong>{money(seatTotal(seat))}</strong>
                </section>
              ))}
            </div>
          </>
        ) : null}

        {mode === 'amount' ? (
          <section className="pay-card">
            <div className="split-grid">
              {amounts.map((amount, index) => (
                <label key={index} className="split-amount">
                  <span>{`Split ${index + 1}`}</span>
                  <input
                    type="number"
                    step="0.01"
                    inputMode="decimal"
                    defaultValue={amount.toFixed(2)}
                    key={`${count}-${index}`}
                    onChange={(event) => {
                      const value = Number(event.target.value);
                      setAmounts((list) => list.map((old, at) => (at === index ? (Number.isFinite(value) ? value : 0) : old)));
                    }}
                  />
                </label>
              ))}
            </div>
            <p className="pay-muted">{`Sum: ${money(amounts.reduce((sum, amount) => sum + amount, 0))} / ${money(cartAmount)}`}</p>
          </section>
        ) : null}

        {mode === 'items' ? (
          <p className="pay-muted">Tap items in the Terminal to assign to a split; switch to "By seat" for full assignment.</p>
        ) : null}

        <button type="button" className="pay-confirm" disabled={busy} onClick={() => void confirm()}>
          {busy ? 'Splitting…' : 'Confirm Split'}
        </button>
      </div>
    </ScreenLayout>
  );
}
