import type { ReceiptInput } from '@/hardware/receiptPrinter';
import type { ReceiptRecord } from '@/stores/receipts';
import type { BusinessDetails } from '@/stores/settings';
import { receiptFigures } from './receiptFigures';

export interface ReprintSettings {
  business: BusinessDetails;
  receiptFooter: string;
  drawerPin: number;
}

const presentText = (text: string): string | undefined => (text === '' ? undefined : text);

/**
 * A kept receipt record as the printer takes it again: with the shop's address, phone and footer,
 * the figures the record kept (tax, discount, tip, tendered and change), never with the drawer kick.
 */
export function reprintInput(record: ReceiptRecord, settings: ReprintSettings): ReceiptInput {
  const figures = receiptFigures(record);
  return {
    businessName: settings.business.name,
    businessAddress: presentText(settings.business.address),
    businessPhone: presentText(settings.business.phone),
    orderNumber: figures.number,
    cashierName: figures.cashierName,
    items: record.items.map((item) => ({
      name: item.name,
      quantity: item.qty,
      unitPrice: item.price,
      total: item.price * item.qty,
      modifiers: [],
    })),
    subtotal: figures.subtotal,
    taxAmount: figures.tax,
    discountAmount: figures.discount,
    tipAmount: figures.tip,
    total: figures.total,
    paymentMethod: record.payments[0]?.method ?? 'cash',
    amountPaid: figures.tendered,
    changeDue: figures.change,
    footerMessage: settings.receiptFooter,
    openDrawer: false,
    drawerPin: settings.drawerPin,
  };
}
