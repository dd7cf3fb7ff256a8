import type { ReceiptInput } from '@/hardware/receiptPrinter';
import type { ReceiptRecord } from '@/stores/receipts';
import type { BusinessDetails } from '@/stores/settings';

export interface ReprintSettings {
  business: BusinessDetails;
  receiptFooter: string;
  drawerPin: number;
}

const presentText = (text: string): string | undefined => (text === '' ? undefined : text);

/**
 * A kept receipt record as the printer takes it again: with the shop's address, phone and footer,
 * without modifiers, tax, tip or change, and never with the drawer kick.
 */
export function reprintInput(record: ReceiptRecord, settings: ReprintSettings): ReceiptInput {
  return {
    businessName: settings.business.name,
    businessAddress: presentText(settings.business.address),
    businessPhone: presentText(settings.business.phone),
    orderNumber: record.orderId,
    items: record.items.map((item) => ({
      name: item.name,
      quantity: item.qty,
      unitPrice: item.price,
      total: item.price * item.qty,
      modifiers: [],
    })),
    subtotal: record.total,
    taxAmount: 0,
    discountAmount: 0,
    tipAmount: 0,
    total: record.total,
    paymentMethod: record.payments[0]?.method ?? 'cash',
    amountPaid: record.payments.reduce((sum, payment) => sum + payment.amount, 0),
    changeDue: 0,
    footerMessage: settings.receiptFooter,
    openDrawer: false,
    drawerPin: settings.drawerPin,
  };
}
