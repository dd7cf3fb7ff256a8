import { X } from 'lucide-react';
import { motion } from 'motion/react';
import { formatMoney } from '@/components/format';
import type { CartLine } from '@/stores/cart/cartStore';
import { useCartStore } from '@/stores/cart/cartStore';

interface OrderLineProps {
  line: CartLine;
  /** What the line costs: its modifiers in, its discount out. */
  amount: number;
  currency: string;
  onEditNote: (line: CartLine) => void;
}

export function OrderLine({ line, amount, currency, onEditNote }: OrderLineProps) {
  const { updateQuantity, removeItem } = useCartStore.getState();
  return (
    <motion.li
      layout
      className="order-line"
      initial={{ opacity: 0, x: 20 }}
      animate={{ opacity: 1, x: 0 }}
      exit={{ opacity: 0, x: -20 }}
      transition={{ duration: 0.18 }}
    >
      <div className="order-line-top">
        <span className="order-line-name" title={line.name}>{line.name}</span>
        <span className="order-line-amount">{formatMoney(amount, currency)}</span>
      </div>
      <div className="order-line-controls">
        <div className="quantity-stepper">
          <button type="button" className="stepper-button" aria-label={`Decrease ${line.name}`} onClick={() => updateQuantity(line.id, line.quantity - 1)}>
            −
          </button>
          <span className="stepper-quantity" aria-label={`Quantity of ${line.name}`}>{line.quantity}</span>
          <button type="button" className="stepper-button" aria-label={`Increase ${line.name}`} onClick={() => updateQuantity(line.id, line.quantity + 1)}>
            +
          </button>
        </div>
        <button type="button" className="note-link" onClick={() => onEditNote(line)}>
          {line.notes ? `Note: ${line.notes}` : '+ Add note'}
        </button>
        <button type="button" className="remove-button" aria-label={`Remove ${line.name}`} onClick={() => removeItem(line.id)}>
          <X aria-hidden="true" />
        </button>
      </div>
    </motion.li>
  );
}
