import { openCashDrawerByPrinter, openCashDrawerNetwork, openCashDrawerSerial } from '@/hardware/cashDrawer';
import type { HardwareCallResult } from '@/hardware/hardwareCall';
import { printerTargetFromSettings, printReceipt, type PrinterTarget, type ReceiptInput, type ReceiptInputItem } from '@/hardware/receiptPrinter';
import type { CartLine } from '@/stores/cart/cartStore';
import { lineAmount } from '@/stores/cart/salePricing';
import type { PrinterSettings } from '@/stores/settings';

/** How checkout's print and drawer steps ended; the failures carry the bridge's sentence. */
export type PrintOutcome = { kind: 'ok' } | { kind: 'print_failed'; error: string } | { kind: 'drawer_failed'; error: string };

/** What checkout hands over to print the receipt of a finished sale. */
export interface SaleReceipt
  extends Pick<
    ReceiptInput,
    | 'subtotal' | 'taxAmount' | 'discountAmount' | 'tipAmount' | 'total' | 'paymentMethod' | 'amountPaid' | 'changeDue'
    | 'orderNumber' | 'businessName' | 'businessAddress' | 'businessPhone' | 'footerMessage' | 'orderType' | 'cashierName'
    | 'tableNumber'
  > {
  printer: PrinterSettings;
  lines: CartLine[];
  kickDrawer: boolean;
}

/**
 * A cart line as the receipt prints it: its amount as the screen shows it (modifiers in, its
 * discount out) and the unit price that amount works out to, so that the lines add up to the
 * Subtotal and each passes the bridge's quantity × unit price check.
 */
export function receiptItemOf(line: CartLine): ReceiptInputItem {
  const total = lineAmount(line);
  return {
    name: line.name,
    quantity: line.quantity,
    unitPrice: line.quantity > 0 ? total / line.quantity : 0,
    total,
    modifiers: line.modifiers.map((modifier) => modifier.name),
    notes: line.notes,
  };
}

export function buildSaleReceiptInput(sale: SaleReceipt, target: PrinterTarget): ReceiptInput {
  return {
    businessName: sale.businessName,
    businessAddress: sale.businessAddress,
    businessPhone: sale.businessPhone,
    orderNumber: sale.orderNumber,
    orderType: sale.orderType,
    cashierName: sale.cashierName,
    tableNumber: sale.tableNumber,
    items: sale.lines.map(receiptItemOf),
    subtotal: sale.subtotal,
    taxAmount: sale.taxAmount,
    discountAmount: sale.discountAmount,
    tipAmount: sale.tipAmount,
    total: sale.total,
    paymentMethod: sale.paymentMethod,
    amountPaid: sale.amountPaid,
    changeDue: sale.changeDue,
    footerMessage: sale.footerMessage,
    // Serial and network printers kick the drawer with the bytes at the end of the receipt; a
    // spooler printer gets a second command after the print.
    openDrawer: sale.kickDrawer && target.type !== 'windows',
    drawerPin: sale.printer.drawerPin,
  };
}

/** Checkout's print-then-drawer sequence. A skipped call counts as success. */
export async function printSaleReceipt(sale: SaleReceipt): Promise<PrintOutcome> {
  const target = printerTargetFromSettings(sale.printer);
  const printed = await printReceipt(target, buildSaleReceiptInput(sale, target));
  if (printed.status === 'failed') return { kind: 'print_failed', error: printed.error ?? '' };
  if (target.type === 'windows' && sale.kickDrawer) {
    const opened = await openCashDrawerByPrinter(true, target.printerName);
    if (opened.status === 'failed') return { kind: 'drawer_failed', error: opened.error ?? '' };
  }
  return { kind: 'ok' };
}

/** Opens the drawer by the printer's own transport; checkout calls it after a failed print of a cash sale. */
export async function openDrawerFromSettings(printer: PrinterSettings): Promise<PrintOutcome> {
  if (!printer.cashDrawerKick) return { kind: 'ok' };
  let opened: HardwareCallResult;
  switch (printer.transport) {
    case 'serial':
      opened = await openCashDrawerSerial(printer.serialPort, printer.serialBaudRate, printer.drawerPin);
      break;
    case 'network':
      opened = await openCashDrawerNetwork(printer.networkHost, printer.networkPort, printer.drawerPin);
      break;
    default:
      // Any other word prints through the spooler (printerTargetFromSettings), so its drawer opens there too.
      opened = await openCashDrawerByPrinter(true, printer.name);
  }
  return opened.status === 'failed' ? { kind: 'drawer_failed', error: opened.error ?? '' } : { kind: 'ok' };
}

export { printerTargetFromSettings };
