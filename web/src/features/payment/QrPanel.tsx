import { Check, Copy } from 'lucide-react';
import QRCode from 'qrcode';
import { useEffect, useRef, useState } from 'react';
import { formatMoney } from '@/components/format';

interface QrPanelProps {
  link: string;
  total: number;
  currency: string;
  confirmed: boolean;
  onConfirm: () => void;
}

const COPIED_MS = 2000;

/** The customer's checkout link as a QR code; the cashier confirms once the payment notice arrives. */
export function QrPanel({ link, total, currency, confirmed, onConfirm }: QrPanelProps) {
  const canvas = useRef<HTMLCanvasElement>(null);
  const [copied, setCopied] = useState(false);

  useEffect(() => {
    if (!canvas.current) return;
    QRCode.toCanvas(canvas.current, link, {
      width: 220,
      margin: 2,
      color: { dark: '#000000', light: '#ffffff' },
      errorCorrectionLevel: 'M',
    }).catch((error: unknown) => console.error('QR code could not be drawn', error));
  }, [link]);

  useEffect(() => {
    if (!copied) return undefined;
    const timer = window.setTimeout(() => setCopied(false), COPIED_MS);
    return () => window.clearTimeout(timer);
  }, [copied]);

  const copy = async () => {
    try {
      await navigator.clipboard.writeText(link);
    } catch {
      // A refused clipboard write changes nothing for the sale.
    }
    setCopied(true);
  };

  return (
    <div className="qr-panel">
      <div className="qr-card">
        <canvas ref={canvas} aria-label="Payment QR code" data-link={link} />
      </div>
      <p className="qr-hint">
        Customer scans this code to pay <strong>{formatMoney(total, currency)}</strong>. Confirm once payment notification arrives.
      </p>
      <div className="qr-actions">
        <button type="button" className="pay-secondary" onClick={() => void copy()}>
          {copied ? <Check aria-hidden="true" /> : <Copy aria-hidden="true" />}
          {copied ? 'Copied' : 'Copy link'}
        </button>
        <button type="button" className="pay-secondary" aria-pressed={confirmed} onClick={onConfirm}>
          Confirm payment
        </button>
      </div>
      {confirmed ? <p className="qr-confirmed fade-in">Payment confirmed - tap Charge to complete</p> : null}
    </div>
  );
}
