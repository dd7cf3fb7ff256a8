import { afterEach, describe, expect, it } from 'vitest';
import { installFakeShell, removeFakeShell } from '@/test/fakeShell';
import {
  BROWSER_PRINT_MESSAGE,
  printerTargetFromSettings,
  printReceipt,
  toPrinterConfig,
  toReceiptData,
  type PrinterTarget,
  type ReceiptInput,
} from './receiptPrinter';

const minimal: ReceiptInput = {
  businessName: 'Cafe',
  orderNumber: '42',
  items: [{ name: 'Latte', quantity: 2, unitPrice: 3.5, total: 7, modifiers: [] }],
  subtotal: 7,
  taxAmount: 0.56,
  discountAmount: 0,
  tipAmount: 0,
  total: 7.56,
  paymentMethod: 'cash',
  amountPaid: 10,
  changeDue: 2.44,
};

const printer = {
  name: 'Front', transport: 'windows' as const, serialPort: 'COM3', serialBaudRate: 19200,
  networkHost: '127.0.0.1', networkPort: 9101,
};

afterEach(removeFakeShell);

describe('printer target from the settings', () => {
  it.each([
    ['windows', { type: 'windows', printerName: 'Front' }],
    ['serial', { type: 'serial', portName: 'COM3', baudRate: 19200 }],
    ['network', { type: 'network', host: '127.0.0.1', port: 9101 }],
    ['usb', { type: 'windows', printerName: 'Front' }],
    ['', { type: 'windows', printerName: 'Front' }],
  ])('transport %j', (transport, target) => {
    expect(printerTargetFromSettings({ ...printer, transport: transport as 'windows' })).toEqual(target);
  });
});

describe('PrinterConfig from a target', () => {
  it.each<[string, PrinterTarget, unknown]>([
    ['spooler, port always null', { type: 'windows', printerName: ' Front ' }, { transport: 'windows', target: ' Front ', port: null }],
    ['serial with its baud rate', { type: 'serial', portName: 'COM3', baudRate: 19200 }, { transport: 'serial', target: 'COM3', port: 19200 }],
    ['serial without baud rate', { type: 'serial', portName: '/dev/ttyUSB0' }, { transport: 'serial', target: '/dev/ttyUSB0', port: 9600 }],
    ['serial with baud rate 0 (the bridge reads it as 9600)', { type: 'serial', portName: 'COM1', baudRate: 0 }, { transport: 'serial', target: 'COM1', port: 0 }],
    ['network with its port', { type: 'network', host: '10.0.0.5', port: 9101 }, { transport: 'network', target: '10.0.0.5', port: 9101 }],
    ['network without port', { type: 'network', host: '10.0.0.5' }, { transport: 'network', target: '10.0.0.5', port: 9100 }],
  ])('%s', (_, target, config) => {
    expect(toPrinterConfig(target)).toEqual(config);
  });
});

describe('ReceiptData from a receipt', () => {
  it('writes the 19 keys in the record order, absent optionals as null, no drawer and pin 2', () => {
    expect(JSON.stringify(toReceiptData(minimal))).toBe(
      '{"business_name":"Cafe","business_address":null,"business_phone":null,"order_number":"42",' +
        '"order_type":null,"cashier_name":null,"table_number":null,' +
        '"items":[{"name":"Latte","quantity":2,"unit_price":3.5,"total":7,"modifiers":[],"notes":null}],' +
        '"subtotal":7,"tax_amount":0.56,"discount_amount":0,"tip_amount":0,"total":7.56,"payment_method":"cash",' +
        '"amount_paid":10,"change_due":2.44,"footer_message":null,"open_drawer":false,"drawer_pin":2}',
    );
  });

  it('copies every present field, empty texts unchanged', () => {
    const data = toReceiptData({
      ...minimal,
      businessAddress: '',
      businessPhone: '555-0100',
      orderType: 'Dine-in',
      cashierName: '',
      tableNumber: 'T4',
      items: [{ name: 'Tea', quantity: 1, unitPrice: 2, total: 2, modifiers: ['Lemon', ''], notes: '' }],
      footerMessage: '',
      openDrawer: true,
      drawerPin: 5,
    });
    expect(data).toMatchObject({
      business_address: '', business_phone: '555-0100', order_type: 'Dine-in', cashier_name: '', table_number: 'T4',
      items: [{ name: 'Tea', quantity: 1, unit_price: 2, total: 2, modifiers: ['Lemon', ''], notes: '' }],
      footer_message: '', open_drawer: true, drawer_pin: 5,
    });
  });
});

describe('printReceipt', () => {
  it('outside the shell reports the skip message and sends nothing', async () => {
    expect(await printReceipt({ type: 'windows', printerName: 'Front' }, minimal)).toEqual({
      status: 'printed', message: BROWSER_PRINT_MESSAGE,
    });
    expect(BROWSER_PRINT_MESSAGE).toBe('Receipt print skipped in browser POS.');
  });

  it('sends print_receipt with config and receipt and reports the bridge sentence', async () => {
    const shell = installFakeShell(() => "Receipt sent to Windows printer 'Front'");
    const result = await printReceipt({ type: 'windows', printerName: 'Front' }, minimal);
    expect(result).toEqual({ status: 'printed', message: "Receipt sent to Windows printer 'Front'" });
    expect(shell.calls).toEqual([
      { command: 'print_receipt', args: { config: { transport: 'windows', target: 'Front', port: null }, receipt: toReceiptData(minimal) } },
    ]);
  });

  it.each<[string, unknown, string]>([
    ['the bridge sentence', 'invalid args `receipt` for command `print_receipt`: missing field `order_number`', 'invalid args `receipt` for command `print_receipt`: missing field `order_number`'],
    ['an error message', new Error('IPC channel closed'), 'IPC channel closed'],
    ['another thrown value as text', 42, '42'],
  ])('a refusal is returned, never thrown: %s', async (_, thrown, error) => {
    installFakeShell(() => {
      throw thrown;
    });
    expect(await printReceipt({ type: 'network', host: '127.0.0.1' }, minimal)).toEqual({ status: 'failed', error });
  });

  it('a receipt whose items are missing comes back failed instead of throwing', async () => {
    const shell = installFakeShell();
    const broken = { ...minimal, items: undefined } as unknown as ReceiptInput;
    const result = await printReceipt({ type: 'windows', printerName: 'Front' }, broken);
    expect(result.status).toBe('failed');
    expect(shell.calls).toEqual([]);
  });
});
