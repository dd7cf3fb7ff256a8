// Stand-in for the print-then-drawer sequence until the receipt printer client is in the tree;
// it answers as the client does outside the desktop shell (nothing printed, nothing failed).
import type { CartLine } from '@/stores/cart/cartStore';
import type { PrinterSettings } from '@/stores/settings';

export interface PrintOutcome {
  kind: 'ok' | 'print_failed' | 'drawer_failed';
  error?: string;
}

export interface Sale {
  printer: PrinterSettings;
  items: readonly CartLine[];
  subtotal: number;
  taxAmount: number;
  discountAmount: number;
  tipAmount: number;
  total: number;
  paymentMethod: string;
  amountPaid: number;
  changeDue: number;
  orderNumber: string;
  businessName: string;
  footerMessage?: string;
  kickDrawer: boolean;
}

export function printSaleReceipt(sale: Sale): Promise<PrintOutcome> {
  void sale;
  return Promise.resolve({ kind: 'ok' });
}

export function openDrawerFromSettings(printer: PrinterSettings): Promise<PrintOutcome> {
  void printer;
  return Promise.resolve({ kind: 'ok' });
}
