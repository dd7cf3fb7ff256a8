import { positiveIntegerId } from '@/lib/ids';
import { Printer, ReceiptText } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { EmptyState } from '@/components/EmptyState';
import { formatDateTime, formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { SearchBar } from '@/components/SearchBar';
import { Skeleton } from '@/components/Skeleton';
import type { ReceiptRecord } from '@/stores/receipts';
import { useSettingsStore } from '@/stores/settings';
import { ReceiptPreview } from './ReceiptPreview';
import { receiptNumber } from './receiptFigures';
import { useReceiptHistory } from './useReceiptHistory';
import './receipts.css';

export const RECEIPT_TARGET_ID = 'receipt-target';
const NARROW = '(max-width: 900px)'; // as in receipts.css

/** The query as typed, matched without case against the order id and the customer's name. */
export function receiptMatches(receipt: ReceiptRecord, query: string): boolean {
  if (query === '') return true;
  const needle = query.toLowerCase();
  return [receipt.orderId, receiptNumber(receipt), receipt.customerName ?? ''].some((text) => text.toLowerCase().includes(needle));
}

/** The back office's order a receipt was paid on, which a refund is taken against; null for a sale still queued offline. */
export function refundOrderId(receipt: ReceiptRecord): number | null {
  return positiveIntegerId(receipt.serverOrderId) ?? positiveIntegerId(receipt.orderId);
}

function printPreview() {
  document.getElementById(RECEIPT_TARGET_ID)?.scrollIntoView({ block: 'nearest' });
  window.print();
}

/** The receipt history: this terminal's records and the server's, searchable, previewed and e-mailed. */
export function ReceiptList() {
  const { receipts, loading, email } = useReceiptHistory();
  const navigate = useNavigate();
  const currency = useSettingsStore((s) => s.currency);
  const [query, setQuery] = useState('');
  const [selected, setSelected] = useState<ReceiptRecord | null>(null);
  const [address, setAddress] = useState('');
  const [sending, setSending] = useState(false);
  const shown = receipts.filter((receipt) => receiptMatches(receipt, query));
  const detail = useRef<HTMLElement>(null);

  // In one column the preview sits below the list: bring it into view when a row is pressed.
  useEffect(() => {
    const panel = detail.current;
    if (!selected || !panel || typeof panel.scrollIntoView !== 'function') return;
    if (window.matchMedia?.(NARROW).matches) panel.scrollIntoView({ block: 'start', behavior: 'smooth' });
  }, [selected]);

  const send = async () => {
    if (!selected) return;
    setSending(true);
    const sent = await email(selected.id, address);
    setSending(false);
    if (sent) toast.success('Emailed receipt');
    else toast.error('Failed to email receipt');
    setAddress('');
  };

  return (
    <ScreenLayout title="Receipt History">
      <div className="receipt-history">
        <section className="receipt-history-list" aria-label="Receipts">
          <SearchBar value={query} onChange={setQuery} placeholder="Search receipts..." />
          {loading ? (
            <Skeleton rows={8} />
          ) : shown.length === 0 ? (
            <EmptyState icon={<ReceiptText aria-hidden="true" />} title="No receipts" />
          ) : (
            <ul className="receipt-rows">
              {shown.map((receipt, n) => (
                <li key={`${receipt.id}-${n}`}>
                  <button
                    type="button"
                    className={selected?.id === receipt.id ? 'receipt-row selected' : 'receipt-row'}
                    aria-pressed={selected?.id === receipt.id}
                    onClick={() => setSelected(receipt)}
                  >
                    <span className="receipt-row-line">
                      <span className="receipt-row-order">Order #{receiptNumber(receipt)}</span>
                      <span className="receipt-row-total">{formatMoney(receipt.total, currency)}</span>
                    </span>
                    <span className="receipt-row-time">{formatDateTime(receipt.printedAt)}</span>
                  </button>
                </li>
              ))}
            </ul>
          )}
        </section>
        <section ref={detail} className="receipt-history-detail" aria-label="Selected receipt">
          {selected ? (
            <>
              <div id={RECEIPT_TARGET_ID} className="receipt-target">
                <ReceiptPreview receipt={selected} />
              </div>
              <div className="receipt-detail-actions">
                <button type="button" className="receipt-button" onClick={printPreview}>
                  <Printer aria-hidden="true" />
                  Print Receipt
                </button>
                {refundOrderId(selected) !== null ? (
                  // The refund screen asks for a manager's approval itself when the operator may not refund.
                  <button type="button" className="receipt-button" onClick={() => void navigate(`/refund/${refundOrderId(selected)}`)}>
                    Refund
                  </button>
                ) : null}
                <form
                  className="receipt-email"
                  noValidate
                  onSubmit={(event) => {
                    event.preventDefault();
                    if (address !== '' && !sending) void send();
                  }}
                >
                  <input
                    type="text"
                    inputMode="email"
                    aria-label="Customer e-mail"
                    placeholder="customer@example.com"
                    value={address}
                    onChange={(event) => setAddress(event.target.value)}
                  />
                  <button type="submit" className="receipt-button primary" disabled={address === '' || sending}>
                    Email
                  </button>
                </form>
              </div>
            </>
          ) : (
            <EmptyState icon={<ReceiptText aria-hidden="true" />} title="Select a receipt" />
          )}
        </section>
      </div>
    </ScreenLayout>
  );
}

export default ReceiptList;
