import { formatDateTime, formatMoney } from '@/components/format';
import { useSettingsStore } from '@/stores/settings';
import type { ReceiptRecord } from '@/stores/receipts';
import './receipts.css';

interface ReceiptPreviewProps {
  receipt: ReceiptRecord;
  businessName?: string;
}

/** One receipt as it looks on paper. */
export function ReceiptPreview({ receipt, businessName }: ReceiptPreviewProps) {
  const currency = useSettingsStore((s) => s.currency);
  const footer = useSettingsStore((s) => s.receiptFooter);
  const money = (amount: number) => formatMoney(amount, currency);

  return (
    <article className="receipt-paper" aria-label="Receipt preview">
      <header className="receipt-paper-head">
        <strong>{businessName || 'Receipt'}</strong>
        <div>{formatDateTime(receipt.printedAt)}</div>
        <div>Order #{receipt.orderId}</div>
      </header>
      <hr />
      <ul className="receipt-paper-items">
        {receipt.items.map((item, n) => (
          <li key={n} className="receipt-paper-row">
            <span>
              {item.qty}× {item.name}
            </span>
            <span>{money(item.price * item.qty)}</span>
          </li>
        ))}
      </ul>
      <hr />
      <div className="receipt-paper-row receipt-paper-total">
        <span>Total</span>
        <span>{money(receipt.total)}</span>
      </div>
      {receipt.payments.length > 0 ? (
        <ul className="receipt-paper-payments">
          {receipt.payments.map((payment, n) => (
            <li key={`${payment.id}-${n}`} className="receipt-paper-row">
              <span>{payment.method}</span>
              <span>{money(payment.amount)}</span>
            </li>
          ))}
        </ul>
      ) : null}
      <hr />
      <footer className="receipt-paper-footer">{footer}</footer>
    </article>
  );
}
