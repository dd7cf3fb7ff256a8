import { afterEach, describe, expect, it, vi } from 'vitest';
import type { KdsHardwareSettings } from '@/stores/settings';
import { sendKdsTicket, toKdsTicketRecord, type KdsTicketInput } from './kdsTicket';
import { SHELL_GLOBAL } from './shell';

const INPUT: KdsTicketInput = { orderNumber: '12', items: [{ name: 'Soup', quantity: 2, modifiers: ['No onion'] }] };
const RECORD = { order_number: '12', station: null, order_type: null, table_number: null, created_at: null,
  items: [{ name: 'Soup', quantity: 2, notes: null, modifiers: ['No onion'] }] };
const settings = (partial: Partial<KdsHardwareSettings>): KdsHardwareSettings =>
  ({ transport: 'none', serialPort: '', serialBaudRate: 9600, networkHost: '', networkPort: 9000, ...partial });

function installShell(invoke: (command: string, args: unknown) => Promise<unknown>) {
  const spy = vi.fn(invoke);
  (window as unknown as Record<string, unknown>)[SHELL_GLOBAL] = { invoke: spy, Channel: class {} };
  return spy;
}
afterEach(() => {
  delete (window as unknown as Record<string, unknown>)[SHELL_GLOBAL];
});

describe('kitchen ticket record', () => {
  it('writes absent members as null and keeps present ones, empty texts included', () => {
    expect(toKdsTicketRecord(INPUT)).toEqual(RECORD);
    expect(toKdsTicketRecord({ ...INPUT, station: '', orderType: 'Dine-in', tableNumber: '5', createdAt: '2025-03-14T18:05:12Z',
      items: [{ name: 'Soup', quantity: 0.5, notes: 'Hot', modifiers: [] }] })).toEqual({
      order_number: '12', station: '', order_type: 'Dine-in', table_number: '5', created_at: '2025-03-14T18:05:12Z',
      items: [{ name: 'Soup', quantity: 0.5, notes: 'Hot', modifiers: [] }],
    });
  });
});

describe('sendKdsTicket', () => {
  it('skips outside the desktop shell', async () => {
    expect(await sendKdsTicket(settings({ transport: 'network', networkHost: '127.0.0.1' }), INPUT)).toEqual({ status: 'skipped' });
  });

  it.each([
    ['no transport', settings({})],
    ['a blank serial port', settings({ transport: 'serial', serialPort: '   ' })],
    ['a blank host', settings({ transport: 'network', networkHost: ' ' })],
    ['an unknown transport', settings({ transport: 'usb' as KdsHardwareSettings['transport'], networkHost: '127.0.0.1', serialPort: 'COM3' })],
  ])('skips with %s and calls nothing', async (_, hardware) => {
    const invoke = installShell(async () => 'sent');
    expect(await sendKdsTicket(hardware, INPUT)).toEqual({ status: 'skipped' });
    expect(invoke).not.toHaveBeenCalled();
  });

  it('sends over the serial port with the trimmed name and the baud rate', async () => {
    const invoke = installShell(async () => 'KDS ticket sent to serial COM3');
    expect(await sendKdsTicket(settings({ transport: 'serial', serialPort: ' COM3 ', serialBaudRate: 19200 }), INPUT))
      .toEqual({ status: 'sent', via: 'KDS ticket sent to serial COM3' });
    expect(invoke).toHaveBeenCalledWith('send_kds_ticket_serial', { portName: 'COM3', baudRate: 19200, ticket: RECORD });
  });

  it.each([
    ['a plain error text', 'Invalid address: printer.local', 'Invalid address: printer.local'],
    ['an error object', new Error('bridge gone'), 'bridge gone'],
    ['any other value', 42, '42'],
  ])('reports %s from the network command as failed', async (_, rejection, error) => {
    const invoke = installShell(() => Promise.reject(rejection));
    expect(await sendKdsTicket(settings({ transport: 'network', networkHost: ' printer.local ', networkPort: 9100 }), INPUT))
      .toEqual({ status: 'failed', error });
    expect(invoke).toHaveBeenCalledWith('send_kds_ticket_network', { host: 'printer.local', port: 9100, ticket: RECORD });
  });
});
