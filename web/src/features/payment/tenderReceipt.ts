import type { OrderRecord } from '@/lib/orderRecord';
import type { CartLine } from '@/stores/cart/cartStore';
import { roundMoney } from '@/stores/money';
import type { BusinessDetails, PrinterSettings } from '@/stores/settings';
import type { SaleReceipt } from './drawer';
import type { FinishedSale } from './finishSale';
import { cashTaken } from './settleTenders';
import type { Tender } from './tenders';

/** An order paid with several tenders, as the multi-payment screen finished it. */
export interface PaidByTenders {
  order: OrderRecord;
  tenders: readonly Tender[];
  /** The method the payment was posted under (the one that took the most). */
  method: string;
  tip: number;
  total: number;
  printer: PrinterSettings;
  business: BusinessDetails;
  receiptFooter: string;
  cashDrawerEnabled: boolean;
  cashierName?: string;
  at: string;
}

const present = (text: string): string | undefined => (text.trim() === '' ? undefined : text);

/** A server order line as the receipt prints it: its amount as the back office gave it. */
function paperLine(item: OrderRecord['items'][number], index: number): CartLine {
  const amount = item.total ?? item.price * item.quantity;
  const lineId = `${item.id}:${index}`;
  return {
    lineId, id: lineId, productId: 0, name: item.name, unitPrice: item.quantity > 0 ? amount / item.quantity : 0,
    price: item.price, quantity: item.quantity, modifiers: [], discountPct: 0, discountAmount: 0, taxRate: 0,
    status: 'pending', ...(item.notes ? { notes: item.notes } : {}),
  };
}

/** The receipt record (with each tender) and the paper of an order paid with several tenders. */
export function tenderSale(paid: PaidByTenders): Pick<FinishedSale, 'record' | 'paper'> {
  const { order, tenders, tip, total, at } = paid;
  const number = order.number ?? order.id;
  const lines = order.items.map(paperLine);
  const record = {
    id: `receipt-order-${order.id}`,
    orderId: number,
    serverOrderId: order.id,
    total,
    subtotal: order.subtotal,
    discountAmount: order.discount,
    taxAmount: order.tax,
    taxLabel: 'Tax',
    tipAmount: tip,
    ...(paid.cashierName ? { cashierName: paid.cashierName } : {}),
    printedAt: at,
    items: lines.map((line) => ({ name: line.name, qty: line.quantity, price: line.unitPrice })),
    payments: tenders.map((t) => ({ id: t.id, method: t.method, amount: t.amount, createdAt: t.createdAt, ...(t.giftCardCode ? { reference: t.giftCardCode } : {}) })),
  };
  const paper: SaleReceipt = {
    printer: paid.printer,
    lines,
    subtotal: order.subtotal,
    taxAmount: order.tax,
    discountAmount: order.discount,
    tipAmount: tip,
    total,
    paymentMethod: paid.method,
    amountPaid: roundMoney(tenders.reduce((sum, t) => sum + t.amount, 0)),
    changeDue: 0,
    orderNumber: number,
    businessName: paid.business.name,
    businessAddress: present(paid.business.address),
    businessPhone: present(paid.business.phone),
    cashierName: paid.cashierName,
    footerMessage: present(paid.receiptFooter),
    kickDrawer: cashTaken(tenders) > 0 && paid.cashDrawerEnabled && paid.printer.cashDrawerKick,
  };
  return { record, paper };
}
