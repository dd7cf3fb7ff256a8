import { useEffect, useRef, useState } from 'react';
import { toast } from 'sonner';
import { failureText } from '@/api/errors';
import { useOneAtATime } from '@/components/useOneAtATime';
import { useRecordMovement } from './api/stock';
import { actionLabel, buildStockMovement, STOCK_ACTIONS, type StockAction, type StockMovement } from './stockMovement';
import type { StockItem, StockLocation } from './stockItem';

interface MovementDialogProps {
  item: StockItem;
  action: StockAction;
  locationId: number | null;
  employeeId: string | null;
  /** Places other than the terminal's own. */
  destinations: StockLocation[];
  onClose: () => void;
  onRecorded: () => void;
}

export function MovementDialog({ item, action, locationId, employeeId, destinations, onClose, onRecorded }: MovementDialogProps) {
  const [quantity, setQuantity] = useState('');
  const [reason, setReason] = useState('');
  const [destination, setDestination] = useState('');
  const recording = useRecordMovement();
  const { busy: saving, exclusive } = useOneAtATime();
  const quantityField = useRef<HTMLInputElement>(null);
  const label = actionLabel(action);
  const tone = STOCK_ACTIONS.find((a) => a.action === action)?.tone ?? 'blue';
  const transfer = action === 'transfer';
  const adjust = action === 'adjust';

  useEffect(() => quantityField.current?.focus(), []);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') onClose();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [onClose]);

  // Only the send holds the dialog: a movement refused before it leaves the fields ready at once.
  const send = exclusive(async (movement: StockMovement) => {
    try {
      await recording.mutateAsync(movement);
    } catch {
      toast.error('Action failed');
      return;
    }
    toast.success(`${label} recorded`);
    onRecorded();
  });

  const record = async () => {
    let movement;
    try {
      movement = buildStockMovement({
        itemId: item.itemId,
        action,
        quantity,
        reason,
        locationId,
        destinationId: destination === '' ? null : Number(destination),
        employeeId,
      });
    } catch (refusal) {
      toast.error(failureText(refusal, 'Action failed'));
      return;
    }
    await send(movement);
  };

  const disabled = saving || quantity === '' || (transfer && destination === '');
  return (
    <div className="bo-dialog-backdrop" onClick={onClose}>
      <div
        className="bo-dialog bo-card"
        role="dialog"
        aria-modal="true"
        aria-labelledby="stock-movement-title"
        onClick={(event) => event.stopPropagation()}
      >
        <h2 id="stock-movement-title" className="bo-dialog-title">{`${label}: ${item.name}`}</h2>
        <p className="bo-muted bo-dialog-line">{`Current stock: ${item.currentQty} ${item.unit}`}</p>
        <form
          noValidate
          className="bo-form"
          onSubmit={(event) => {
            event.preventDefault();
            if (!disabled) void record();
          }}
        >
          {transfer ? (
            <label className="bo-field">
              Destination location
              <select value={destination} onChange={(event) => setDestination(event.target.value)}>
                <option value="">Select location</option>
                {destinations.map((location) => (
                  <option key={location.id} value={String(location.id)}>{location.name}</option>
                ))}
              </select>
            </label>
          ) : null}
          <label className="bo-field">
            {adjust ? `Change (${item.unit})` : `Quantity (${item.unit})`}
            <input
              ref={quantityField}
              type="number"
              // A decimal keypad has no minus sign, which an adjustment needs.
              inputMode={adjust ? 'text' : 'decimal'}
              step="any"
              placeholder={adjust ? '-2 or 5' : '0'}
              aria-describedby={adjust ? 'stock-adjust-hint' : undefined}
              value={quantity}
              onChange={(event) => setQuantity(event.target.value)}
            />
          </label>
          {adjust ? (
            <p id="stock-adjust-hint" className="bo-muted bo-dialog-line">
              A minus sign lowers the count (-2 takes 2 off); a plain number raises it.
            </p>
          ) : null}
          <label className="bo-field">
            Reason / note (optional)
            <input type="text" placeholder="e.g. Weekly delivery" value={reason} onChange={(event) => setReason(event.target.value)} />
          </label>
          <div className="bo-actions">
            <button type="button" className="bo-button" onClick={onClose}>Cancel</button>
            <button type="submit" className={`bo-button bo-toned bo-solid bo-tone-${tone}`} disabled={disabled}>
              {saving ? 'Saving…' : label}
            </button>
          </div>
        </form>
      </div>
    </div>
  );
}
