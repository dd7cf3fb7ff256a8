import type { PrinterSettings } from '@/stores/settings';
import { callHardware, hardwareErrorText, type HardwareCallResult } from './hardwareCall';
import { hasNativeShell } from './shell';

export const DEFAULT_BAUD_RATE = 9600;
export const DEFAULT_NETWORK_PORT = 9100;
export const DEFAULT_DRAWER_PIN = 2;
export const BROWSER_PRINT_MESSAGE = 'Receipt print skipped in browser POS.';

/** Where a receipt goes: a spooler printer, a serial port or a TCP device. */
export type PrinterTarget =
  | { type: 'windows'; printerName: string }
  | { type: 'serial'; portName: string; baudRate?: number }
  | { type: 'network'; host: string; port?: number };

export interface ReceiptInputItem {
  name: string;
  quantity: number;
  unitPrice: number;
  total: number;
  modifiers: string[];
  notes?: string;
}

/** The receipt as the screens build it; amounts in the currency's main unit. */
export interface ReceiptInput {
  businessName: string;
  businessAddress?: string;
  businessPhone?: string;
  orderNumber: string;
  orderType?: string;
  cashierName?: string;
  tableNumber?: string;
  items: ReceiptInputItem[];
  subtotal: number;
  taxAmount: number;
  discountAmount: number;
  tipAmount: number;
  total: number;
  paymentMethod: string;
  amountPaid: number;
  changeDue: number;
  footerMessage?: string;
  openDrawer?: boolean;
  drawerPin?: number;
}

/** The bridge's `PrinterConfig` record. */
export interface PrinterConfig {
  transport: 'windows' | 'serial' | 'network';
  target: string;
  port: number | null;
}

export interface ReceiptItemData {
  name: string;
  quantity: number;
  unit_price: number;
  total: number;
  modifiers: string[];
  notes: string | null;
}

/** The bridge's `ReceiptData` record, keys in the record's declaration order. */
export interface ReceiptData {
  business_name: string;
  business_address: string | null;
  business_phone: string | null;
  order_number: string;
  order_type: string | null;
  cashier_name: string | null;
  table_number: string | null;
  items: ReceiptItemData[];
  subtotal: number;
  tax_amount: number;
  discount_amount: number;
  tip_amount: number;
  total: number;
  payment_method: string;
  amount_paid: number;
  change_due: number;
  footer_message: string | null;
  open_drawer: boolean;
  drawer_pin: number;
}

export type PrinterTargetSettings = Pick<
  PrinterSettings,
  'name' | 'transport' | 'serialPort' | 'serialBaudRate' | 'networkHost' | 'networkPort'
>;

/** The printer the terminal's settings point at; an unknown transport word means the spooler. */
export function printerTargetFromSettings(printer: PrinterTargetSettings): PrinterTarget {
  switch (printer.transport) {
    case 'serial':
      return { type: 'serial', portName: printer.serialPort, baudRate: printer.serialBaudRate };
    case 'network':
      return { type: 'network', host: printer.networkHost, port: printer.networkPort };
    default:
      return { type: 'windows', printerName: printer.name };
  }
}

// Only an absent value becomes null: an empty text goes to the bridge as it is.
const orNull = <T>(value: T | undefined | null): T | null => value ?? null;

export function toPrinterConfig(target: PrinterTarget): PrinterConfig {
  switch (target.type) {
    case 'serial':
      return { transport: 'serial', target: target.portName, port: target.baudRate ?? DEFAULT_BAUD_RATE };
    case 'network':
      return { transport: 'network', target: target.host, port: target.port ?? DEFAULT_NETWORK_PORT };
    default:
      return { transport: 'windows', target: target.printerName, port: null };
  }
}

export function toReceiptData(receipt: ReceiptInput): ReceiptData {
  return {
    business_name: receipt.businessName,
    business_address: orNull(receipt.businessAddress),
    business_phone: orNull(receipt.businessPhone),
    order_number: receipt.orderNumber,
    order_type: orNull(receipt.orderType),
    cashier_name: orNull(receipt.cashierName),
    table_number: orNull(receipt.tableNumber),
    items: receipt.items.map((item) => ({
      name: item.name,
      quantity: item.quantity,
      unit_price: item.unitPrice,
      total: item.total,
      modifiers: item.modifiers,
      notes: orNull(item.notes),
    })),
    subtotal: receipt.subtotal,
    tax_amount: receipt.taxAmount,
    discount_amount: receipt.discountAmount,
    tip_amount: receipt.tipAmount,
    total: receipt.total,
    payment_method: receipt.paymentMethod,
    amount_paid: receipt.amountPaid,
    change_due: receipt.changeDue,
    footer_message: orNull(receipt.footerMessage),
    open_drawer: receipt.openDrawer ?? false,
    drawer_pin: receipt.drawerPin ?? DEFAULT_DRAWER_PIN,
  };
}

/**
 * Prints one receipt through the bridge's `print_receipt`. Outside the desktop shell nothing is
 * mapped or sent and the print counts as done, so callers show their usual success text.
 */
export async function printReceipt(target: PrinterTarget, receipt: ReceiptInput): Promise<HardwareCallResult> {
  if (!hasNativeShell()) return { status: 'printed', message: BROWSER_PRINT_MESSAGE };
  let args: Record<string, unknown>;
  try {
    args = { config: toPrinterConfig(target), receipt: toReceiptData(receipt) };
  } catch (failure) {
    // A receipt built from damaged local data must still come back as a result.
    return { status: 'failed', error: hardwareErrorText(failure) };
  }
  const answer = await callHardware('print_receipt', args);
  return answer.ok ? { status: 'printed', message: answer.value } : { status: 'failed', error: answer.error };
}

export const receiptPrinter = { printReceipt, toPrinterConfig, toReceiptData, printerTargetFromSettings };
