import { afterEach, describe, expect, it } from 'vitest';
import type { CartLine } from '@/stores/cart/cartStore';
import { defaultSettings, type PrinterSettings } from '@/stores/settings';
import { installFakeShell, removeFakeShell, type ShellCall } from '@/test/fakeShell';
import { openCashDrawerByPrinter, openCashDrawerNetwork, openCashDrawerSerial } from '@/hardware/cashDrawer';
import {
  buildSaleReceiptInput,
  openDrawerFromSettings,
  printerTargetFromSettings,
  printSaleReceipt,
  type SaleReceipt,
} from './drawer';

afterEach(removeFakeShell);

function line(partial: Partial<CartLine>): CartLine {
  return {
    lineId: 'l1', id: '1', productId: 1, name: 'Latte', unitPrice: 4.5, price: 4.5, quantity: 2, modifiers: [],
    discountPct: 0, discountAmount: 0, taxRate: 8, status: 'pending', ...partial,
  };
}

function printerSettings(partial: Partial<PrinterSettings> = {}): PrinterSettings {
  return { ...defaultSettings().printer, name: 'Front', serialPort: 'COM3', networkHost: '127.0.0.1', ...partial };
}

function sale(partial: Partial<SaleReceipt> = {}): SaleReceipt {
  return {
    printer: printerSettings(),
    lines: [line({})],
    subtotal: 9, taxAmount: 0.72, discountAmount: 0, tipAmount: 0, total: 9.72,
    paymentMethod: 'cash', amountPaid: 20, changeDue: 10.28,
    orderNumber: 'local-abc', businessName: 'Cafe', kickDrawer: true,
    ...partial,
  };
}

const commands = (calls: ShellCall[]) => calls.map((call) => call.command);
const failing = (failOn: string, text: string) => ({ command }: ShellCall) => {
  if (command === failOn) throw text;
  return `${command} done`;
};

describe('drawer calls', () => {
  it.each<[string, () => Promise<unknown>, ShellCall | null, unknown]>([
    ['spooler drawer by its trimmed name, no pin', () => openCashDrawerByPrinter(true, '  Front '),
      { command: 'open_cash_drawer', args: { printerName: 'Front' } }, { status: 'opened' }],
    ['spooler drawer with the flag off', () => openCashDrawerByPrinter(false, 'Front'), null, { status: 'skipped' }],
    ['spooler drawer with a blank name', () => openCashDrawerByPrinter(true, '   '), null, { status: 'skipped' }],
    ['serial drawer with 9600 and pin 2 by default', () => openCashDrawerSerial(' COM3 '),
      { command: 'open_cash_drawer_serial', args: { portName: 'COM3', baudRate: 9600, pin: 2 } },
      { status: 'opened', via: 'open_cash_drawer_serial done' }],
    ['serial drawer with its rate and pin unchanged', () => openCashDrawerSerial('COM3', 0, 3),
      { command: 'open_cash_drawer_serial', args: { portName: 'COM3', baudRate: 0, pin: 3 } },
      { status: 'opened', via: 'open_cash_drawer_serial done' }],
    ['serial drawer without a port', () => openCashDrawerSerial(''), null, { status: 'skipped' }],
    ['network drawer with 9100 and pin 2 by default', () => openCashDrawerNetwork('127.0.0.1'),
      { command: 'open_cash_drawer_network', args: { host: '127.0.0.1', port: 9100, pin: 2 } },
      { status: 'opened', via: 'open_cash_drawer_network done' }],
    ['network drawer with port and pin', () => openCashDrawerNetwork(' ::1 ', 9101, 5),
      { command: 'open_cash_drawer_network', args: { host: '::1', port: 9101, pin: 5 } },
      { status: 'opened', via: 'open_cash_drawer_network done' }],
    ['network drawer whose host is only spaces', () => openCashDrawerNetwork('    ', 9100, 2), null, { status: 'skipped' }],
  ])('%s', async (_, call, sent, result) => {
    const shell = installFakeShell(({ command }) => `${command} done`);
    expect(await call()).toEqual(result);
    expect(shell.calls).toEqual(sent ? [sent] : []);
  });

  it.each([
    ['spooler', () => openCashDrawerByPrinter(true, 'Front')],
    ['serial', () => openCashDrawerSerial('COM3')],
    ['network', () => openCashDrawerNetwork('127.0.0.1')],
  ])('%s drawer outside the shell is skipped', async (_, call) => {
    expect(await call()).toEqual({ status: 'skipped' });
  });

  it('a refusal comes back as failed with the bridge sentence', async () => {
    installFakeShell(() => {
      throw 'Drawer pin must be 2 or 5, got 3';
    });
    expect(await openCashDrawerNetwork('127.0.0.1', 9100, 3)).toEqual({
      status: 'failed', error: 'Drawer pin must be 2 or 5, got 3',
    });
  });
});

describe('sale receipt', () => {
  it.each<[string, PrinterSettings['transport'], boolean, boolean]>([
    ['spooler printer with the kick: the drawer opens by a second call', 'windows', true, false],
    ['network printer with the kick: the kick rides in the receipt', 'network', true, true],
    ['serial printer with the kick', 'serial', true, true],
    ['network printer without the kick', 'network', false, false],
  ])('%s', (_, transport, kickDrawer, openDrawer) => {
    const printer = printerSettings({ transport, drawerPin: 5 });
    const input = buildSaleReceiptInput(sale({ printer, kickDrawer }), printerTargetFromSettings(printer));
    expect(input.openDrawer).toBe(openDrawer);
    expect(input.drawerPin).toBe(5);
  });

  it('copies the sale and turns each cart line into an item', () => {
    const input = buildSaleReceiptInput(
      sale({
        orderType: 'dine_in', cashierName: 'Ana', tableNumber: '4', footerMessage: 'Bye', businessAddress: '1 Quay', businessPhone: '555',
        lines: [
          line({ name: 'Latte', unitPrice: 4.5, quantity: 2, notes: 'extra hot',
            modifiers: [{ id: 1, name: 'Oat milk', priceDelta: 0.5 }, { id: 2, name: 'Decaf', priceDelta: 0 }] }),
          line({ name: 'Scone', unitPrice: 3, quantity: 1 }),
        ],
      }),
      { type: 'windows', printerName: 'Front' },
    );
    expect(input).toEqual({
      businessName: 'Cafe', businessAddress: '1 Quay', businessPhone: '555', orderNumber: 'local-abc', orderType: 'dine_in', cashierName: 'Ana', tableNumber: '4',
      items: [
        // The modifier's price is part of what each Latte cost, so the line adds up to the subtotal.
        { name: 'Latte', quantity: 2, unitPrice: 5, total: 10, modifiers: ['Oat milk', 'Decaf'], notes: 'extra hot' },
        { name: 'Scone', quantity: 1, unitPrice: 3, total: 3, modifiers: [], notes: undefined },
      ],
      subtotal: 9, taxAmount: 0.72, discountAmount: 0, tipAmount: 0, total: 9.72,
      paymentMethod: 'cash', amountPaid: 20, changeDue: 10.28, footerMessage: 'Bye', openDrawer: false, drawerPin: 2,
    });
  });

  it('prints a discounted line at what it costs, its unit price worked back from that', () => {
    const input = buildSaleReceiptInput(
      sale({ lines: [line({ unitPrice: 3.5, quantity: 3, discountPct: 10 }), line({ unitPrice: 3.33, quantity: 0.5 })] }),
      { type: 'windows', printerName: 'Front' },
    );
    // 10.50 less 10 % is 9.45; half of 3.33 is 1.665, charged as 1.67.
    expect(input.items.map((item) => item.total)).toEqual([9.45, 1.67]);
    expect(input.items.map((item) => Math.abs(item.quantity * item.unitPrice - item.total) < 1e-9)).toEqual([true, true]);
  });
});

describe('print-then-drawer sequence', () => {
  it('spooler printer with the kick prints without the kick bytes, then opens the drawer', async () => {
    const shell = installFakeShell(({ command }) => `${command} done`);
    expect(await printSaleReceipt(sale())).toEqual({ kind: 'ok' });
    expect(shell.calls[0]).toMatchObject({
      command: 'print_receipt',
      args: { config: { transport: 'windows', target: 'Front', port: null }, receipt: { open_drawer: false, drawer_pin: 2 } },
    });
    expect(shell.calls[1]).toEqual({ command: 'open_cash_drawer', args: { printerName: 'Front' } });
    expect(shell.calls).toHaveLength(2);
  });

  it('network printer with the kick prints with the settings pin and makes no second call', async () => {
    const shell = installFakeShell();
    const printer = printerSettings({ transport: 'network', networkHost: '127.0.0.1', networkPort: 9101, drawerPin: 5 });
    expect(await printSaleReceipt(sale({ printer }))).toEqual({ kind: 'ok' });
    expect(commands(shell.calls)).toEqual(['print_receipt']);
    expect(shell.calls[0]?.args).toMatchObject({
      config: { transport: 'network', target: '127.0.0.1', port: 9101 }, receipt: { open_drawer: true, drawer_pin: 5 },
    });
  });

  it('spooler printer without the kick makes one call', async () => {
    const shell = installFakeShell();
    expect(await printSaleReceipt(sale({ kickDrawer: false }))).toEqual({ kind: 'ok' });
    expect(commands(shell.calls)).toEqual(['print_receipt']);
  });

  it('a failed print is reported and the drawer is not tried', async () => {
    const shell = installFakeShell(failing('print_receipt', "Cannot open printer 'Front'"));
    expect(await printSaleReceipt(sale())).toEqual({ kind: 'print_failed', error: "Cannot open printer 'Front'" });
    expect(commands(shell.calls)).toEqual(['print_receipt']);
  });

  it('a failed drawer after a good print is reported as drawer_failed', async () => {
    installFakeShell(failing('open_cash_drawer', 'StartDocPrinter failed'));
    expect(await printSaleReceipt(sale())).toEqual({ kind: 'drawer_failed', error: 'StartDocPrinter failed' });
  });

  it('a blank spooler name skips the drawer and still counts as ok', async () => {
    const shell = installFakeShell();
    expect(await printSaleReceipt(sale({ printer: printerSettings({ name: '  ' }) }))).toEqual({ kind: 'ok' });
    expect(commands(shell.calls)).toEqual(['print_receipt']);
  });

  it('outside the shell the sequence is ok and sends nothing', async () => {
    expect(await printSaleReceipt(sale())).toEqual({ kind: 'ok' });
  });
});

describe('drawer from the settings', () => {
  it.each<[string, Partial<PrinterSettings>, ShellCall | null]>([
    ['kick off: nothing', { cashDrawerKick: false }, null],
    ['spooler printer', { transport: 'windows' }, { command: 'open_cash_drawer', args: { printerName: 'Front' } }],
    ['serial printer with its rate and pin', { transport: 'serial', serialBaudRate: 19200, drawerPin: 5 },
      { command: 'open_cash_drawer_serial', args: { portName: 'COM3', baudRate: 19200, pin: 5 } }],
    ['network printer with its port and pin', { transport: 'network', networkPort: 9101, drawerPin: 2 },
      { command: 'open_cash_drawer_network', args: { host: '127.0.0.1', port: 9101, pin: 2 } }],
    ['an unknown transport word goes to the spooler like its print', { transport: 'usb' as 'windows' },
      { command: 'open_cash_drawer', args: { printerName: 'Front' } }],
    ['network printer without a host: skipped', { transport: 'network', networkHost: ' ' }, null],
  ])('%s', async (_, partial, sent) => {
    const shell = installFakeShell();
    expect(await openDrawerFromSettings(printerSettings(partial))).toEqual({ kind: 'ok' });
    expect(shell.calls).toEqual(sent ? [sent] : []);
  });

  it('a failed drawer call gives drawer_failed with its sentence', async () => {
    installFakeShell(failing('open_cash_drawer_serial', "Cannot open serial port 'COM3': not a terminal device"));
    expect(await openDrawerFromSettings(printerSettings({ transport: 'serial' }))).toEqual({
      kind: 'drawer_failed', error: "Cannot open serial port 'COM3': not a terminal device",
    });
  });
});
