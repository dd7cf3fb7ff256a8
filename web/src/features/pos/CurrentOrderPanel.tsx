import { Check, Receipt } from 'lucide-react';
import { AnimatePresence, motion } from 'motion/react';
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { OfflineBadge } from '@/components/frame/OfflineBadge';
import { formatMoney } from '@/components/format';
import { useCartStore, type CartLine } from '@/stores/cart/cartStore';
import { priceCart } from '@/stores/cart/salePricing';
import { useSettingsStore } from '@/stores/settings';
import { ConfirmModal } from '@/components/ConfirmModal';
import { NoteDialog } from './NoteDialog';
import { OrderLine } from './OrderLine';
import { useOrderActions } from './useOrderActions';

interface CurrentOrderPanelProps {
  /** The table shown for the order, or null when there is none. */
  tableNumber: string | null;
}

export function CurrentOrderPanel({ tableNumber }: CurrentOrderPanelProps) {
  const navigate = useNavigate();
  const items = useCartStore((s) => s.items);
  const orderDiscount = useCartStore((s) => s.orderDiscount);
  const currency = useSettingsStore((s) => s.currency);
  const taxRate = useSettingsStore((s) => s.taxRate);
  const [confirmClear, setConfirmClear] = useState(false);
  const [noteLineId, setNoteLineId] = useState<string | null>(null);
  const { busy, saving, hold, complete, refuseWhileBusy } = useOrderActions(tableNumber);
  const locked = busy !== null;

  // Checkout's figures before a tip is chosen there, so both screens always show the same ones.
  const amounts = priceCart({ items, orderDiscount }, taxRate);
  const money = (amount: number) => formatMoney(amount, currency);
  const noteLine = items.find((line) => line.id === noteLineId);
  const hasLines = items.length > 0;

  return (
    <aside className="order-panel" aria-label="Current order">
      <header className="order-header">
        <div className="order-heading">
          <h2>Current Order</h2>
          {tableNumber ? <p className="order-table">Table {tableNumber}</p> : null}
          <OfflineBadge />
        </div>
        {hasLines ? (
          <button type="button" className="clear-link" disabled={locked} onClick={() => setConfirmClear(true)}>
            Clear
          </button>
        ) : null}
      </header>

      {hasLines ? (
        <ul className="order-lines">
          <AnimatePresence initial={false}>
            {items.map((line, index) => (
              <OrderLine
                key={line.id}
                line={line}
                amount={amounts.lineAmounts[index] ?? 0}
                currency={currency}
                onEditNote={(l: CartLine) => setNoteLineId(l.id)}
              />
            ))}
          </AnimatePresence>
        </ul>
      ) : (
        <motion.div className="order-empty" initial={{ opacity: 0 }} animate={{ opacity: 1 }}>
          <Receipt aria-hidden="true" />
          <p className="order-empty-title">No items added yet</p>
          <p>Tap a product to add it</p>
        </motion.div>
      )}

      {hasLines ? (
        <footer className="order-footer">
          <dl className="order-totals">
            <div>
              <dt>Subtotal</dt>
              <dd>{money(amounts.subtotal)}</dd>
            </div>
            {amounts.discount > 0 ? (
              <div>
                <dt>Discount</dt>
                <dd>{`-${money(amounts.discount)}`}</dd>
              </div>
            ) : null}
            <div>
              <dt>{amounts.taxLabel}</dt>
              <dd>{money(amounts.tax)}</dd>
            </div>
            <div className="order-total">
              <dt>Total</dt>
              <dd>{money(amounts.total)}</dd>
            </div>
          </dl>
          <div className="order-actions">
            <div className="order-actions-row">
              <button type="button" className="pos-button" disabled={locked} onClick={() => void hold()}>
                Hold
              </button>
              <button type="button" className="pos-button" disabled={locked} onClick={() => void navigate('/split-bill/current')}>
                Split Pay
              </button>
            </div>
            <button type="button" className="pos-button" disabled={locked} onClick={() => void complete()}>
              {saving ? 'Saving…' : <><Check aria-hidden="true" /> Complete Order</>}
            </button>
            <button type="button" className="pos-button accent charge-button" disabled={locked} onClick={() => void navigate('/payment')}>
              Charge {money(amounts.total)}
            </button>
          </div>
        </footer>
      ) : null}

      <ConfirmModal
        open={confirmClear}
        title="Clear order?"
        message="All items will be removed from the current order."
        confirmText="Clear"
        danger
        onConfirm={() => {
          if (!refuseWhileBusy()) useCartStore.getState().clearCart();
          setConfirmClear(false);
        }}
        onCancel={() => setConfirmClear(false)}
      />
      <NoteDialog
        open={noteLine !== undefined}
        title={noteLine ? `Note for ${noteLine.name}` : undefined}
        initialValue={noteLine?.notes ?? ''}
        onSave={(text) => {
          if (noteLine) useCartStore.getState().updateItemNotes(noteLine.id, text);
          setNoteLineId(null);
        }}
        onCancel={() => setNoteLineId(null)}
      />
    </aside>
  );
}
