import { formatDateTime, formatMoney } from '@/components/format';
import { useSettingsStore } from '@/stores/settings';
import type { ReceiptRecord } from '@/stores/receipts';
import { receiptFigures } from './receiptFigures';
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
  const figures = receiptFigures(receipt);
  const row = (label: string, amount: string, className = 'receipt-paper-row') => (
    <div className={className}>
      <span>{label}</span>
      <span>{amount}</span>
    </div>
  );

  return (
    <article className="receipt-paper" aria-label="Receipt preview">
      <header className="receipt-paper-head">
        <strong>{businessName || 'Receipt'}</strong>
        <div>{formatDateTime(receipt.printedAt)}</div>
        <div>Order #{figures.number}</div>
        {figures.cashierName ? <div>Cashier: {figures.cashierName}</div> : null}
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
      {row('Subtotal', money(figures.subtotal))}
      {figures.discount > 0 ? row('Discount', `-${money(figures.discount)}`) : null}
      {figures.tax > 0 ? row(figures.taxLabel, money(figures.tax)) : null}
      {figures.tip > 0 ? row('Tip', money(figures.tip)) : null}
      {row('Total', money(figures.total), 'receipt-paper-row receipt-paper-total')}
      {receipt.payments.length > 0 ? (
        <ul className="receipt-paper-payments">
          {receipt.payments.map((payment, n) => (
            <li key={`${payment.id}-${n}`} className="receipt-paper-row">
              <span>{payment.method}</span>
              <span>{money(typeof payment.tendered === 'number' ? payment.tendered : payment.amount)}</span>
            </li>
          ))}
          {figures.change > 0 ? <li className="receipt-paper-row"><span>Change</span><span>{money(figures.change)}</span></li> : null}
        </ul>
      ) : null}
      <hr />
      <footer className="receipt-paper-footer">{footer}</footer>
    </article>
  );
}
