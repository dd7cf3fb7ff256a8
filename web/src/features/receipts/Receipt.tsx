import { Check, Printer } from 'lucide-react';
import { motion } from 'motion/react';
import { useState } from 'react';
import { Navigate, useNavigate } from 'react-router';
import { toast } from 'sonner';
import { POSLayout } from '@/components/frame/POSLayout';
import { printerTargetFromSettings, printReceipt } from '@/hardware/receiptPrinter';
import { useReceiptsStore } from '@/stores/receipts';
import { useSettingsStore } from '@/stores/settings';
import { ReceiptPreview } from './ReceiptPreview';
import { reprintInput } from './reprint';
import './receipts.css';

const clockTime = () => new Date().toLocaleTimeString('en-US', { hour: '2-digit', minute: '2-digit' });

/** The last-receipt screen checkout opens after a sale. */
export function Receipt() {
  const navigate = useNavigate();
  const receipt = useReceiptsStore((s) => s.receipts[0]);
  const business = useSettingsStore((s) => s.business);
  const printer = useSettingsStore((s) => s.printer);
  const receiptFooter = useSettingsStore((s) => s.receiptFooter);
  const [printing, setPrinting] = useState(false);
  const [time] = useState(clockTime);

  if (!receipt) return <Navigate to="/" replace />;

  const print = async () => {
    setPrinting(true);
    try {
      const input = reprintInput(receipt, { business, receiptFooter, drawerPin: printer.drawerPin });
      const result = await printReceipt(printerTargetFromSettings(printer), input);
      if (result.status === 'failed') toast.error(`Print failed: ${result.error ?? ''}`);
      else toast.success('Receipt printed');
    } finally {
      setPrinting(false);
    }
  };

  return (
    <POSLayout>
      <div className="receipt-screen">
        <motion.section
          className="receipt-done-card"
          initial={{ opacity: 0, y: 24 }}
          animate={{ opacity: 1, y: 0 }}
          transition={{ duration: 0.3 }}
        >
          <motion.div
            className="receipt-done-badge"
            initial={{ scale: 0 }}
            animate={{ scale: 1 }}
            transition={{ type: 'spring', damping: 14, delay: 0.15 }}
          >
            <Check aria-hidden="true" />
          </motion.div>
          <h1>Order Placed</h1>
          <p className="receipt-done-meta">
            {receipt.orderId} · {time}
          </p>
          <div className="receipt-done-preview">
            <ReceiptPreview receipt={receipt} businessName={business.name} />
          </div>
          <div className="receipt-done-actions">
            <button type="button" className="receipt-button" disabled={printing} onClick={() => void print()}>
              <Printer aria-hidden="true" />
              {printing ? '...' : 'Print'}
            </button>
            <button type="button" className="receipt-button primary" onClick={() => void navigate('/')}>
              New Order
            </button>
          </div>
        </motion.section>
      </div>
    </POSLayout>
  );
}

export default Receipt;
