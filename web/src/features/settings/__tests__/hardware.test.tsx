import { act, fireEvent, screen } from '@testing-library/react';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { defaultSettings } from '@/stores/settings';
import { buildHealthCheckConfig } from '@/hardware/devices';
import { fakeShell, renderSettings, resetStores, section, settings } from './render';

vi.mock('sonner', () => ({ toast: { success: vi.fn(), error: vi.fn(), info: vi.fn() } }));

const PRINTERS = [
  { name: 'Front_Counter', is_default: false, connection_type: 'Network' },
  { name: 'EPSON TM-T20', is_default: true, connection_type: 'USB' },
];
const PORTS = [
  { port_name: '/dev/ttyUSB0', manufacturer: 'Prolific', product: 'USB-Serial Controller', vid: 1659, pid: 8963, thermal_brand: 'unknown' },
  { port_name: '/dev/ttyS0', manufacturer: null, product: null, vid: null, pid: null, thermal_brand: 'unknown' },
];
const optionTexts = (element: HTMLElement) => [...(element as HTMLSelectElement).options].map((o) => o.text);
const health = (status: string, message: string, name = 'x', device_type = 'none') => ({ name, status, message, device_type });

beforeEach(resetStores);
afterEach(() => {
  for (const fn of [toast.success, toast.error, toast.info]) vi.mocked(fn).mockReset();
});

describe('buildHealthCheckConfig', () => {
  const base = defaultSettings();
  const nulls = { printer_serial_port: null, printer_baud_rate: null, printer_host: null, printer_port: null, printer_name: null };
  const drawer = { drawer_transport: 'printer', drawer_serial_port: null, drawer_baud_rate: null, drawer_host: null, drawer_port: null };
  const noKds = { kds_transport: 'none', kds_serial_port: null, kds_baud_rate: null, kds_host: null, kds_port: null };

  it.each([
    ['windows', { transport: 'windows', name: ' Bar printer ' }, { printer_transport: 'windows', printer_name: ' Bar printer ' }],
    ['serial', { transport: 'serial', serialPort: 'COM3', serialBaudRate: 19200 }, { printer_transport: 'serial', printer_serial_port: 'COM3', printer_baud_rate: 19200 }],
    ['network', { transport: 'network', networkHost: '127.0.0.1', networkPort: 9101 }, { printer_transport: 'network', printer_host: '127.0.0.1', printer_port: 9101 }],
  ] as const)('a %s printer sends its own keys and nulls for the others', (_name, printer, expected) => {
    const config = buildHealthCheckConfig({ ...base.printer, ...printer }, base.kdsHardware);
    expect(config).toEqual({ ...nulls, ...expected, ...drawer, ...noKds });
    expect(Object.keys(config)).toHaveLength(16);
    expect('retry_count' in config).toBe(false);
  });

  it.each([
    ['serial', { transport: 'serial', serialPort: '/dev/ttyUSB1', serialBaudRate: 38400 }, { kds_transport: 'serial', kds_serial_port: '/dev/ttyUSB1', kds_baud_rate: 38400, kds_host: null, kds_port: null }],
    ['network', { transport: 'network', networkHost: '10.0.0.5', networkPort: 9000 }, { kds_transport: 'network', kds_serial_port: null, kds_baud_rate: null, kds_host: '10.0.0.5', kds_port: 9000 }],
  ] as const)('a %s kitchen device sends its own keys', (_name, kds, expected) => {
    expect(buildHealthCheckConfig(base.printer, { ...base.kdsHardware, ...kds })).toMatchObject(expected);
  });
});

describe('hardware detection inside the shell', () => {
  it('lists printers and ports at mount and offers them in the selects', async () => {
    const invoke = fakeShell({ list_printers: () => PRINTERS, list_serial_ports: () => PORTS });
    await renderSettings();
    expect(invoke.mock.calls.map(([command, args]) => [command, args])).toEqual([['list_printers', {}], ['list_serial_ports', {}]]);
    expect(toast.success).toHaveBeenCalledWith('Found 2 printer(s), 2 serial port(s)');
    const printer = section('Printer & Cash Drawer');
    expect(printer.getByText('2 printer(s) · 2 serial port(s) detected')).toBeInTheDocument();
    const name = printer.getByLabelText('Windows printer name');
    // The stored name is not among them: it keeps its own entry, so the select shows what is in use.
    expect(optionTexts(name)).toEqual(['Front_Counter - Network', 'EPSON TM-T20 (default) - USB', 'Default']);
    expect(name).toHaveValue('Default');
    fireEvent.change(name, { target: { value: 'EPSON TM-T20' } });
    expect(settings().printer.name).toBe('EPSON TM-T20');
    expect(optionTexts(name)).toEqual(['Front_Counter - Network', 'EPSON TM-T20 (default) - USB']);

    fireEvent.change(printer.getByLabelText('Transport'), { target: { value: 'serial' } });
    const port = printer.getByLabelText('Serial port');
    expect(optionTexts(port)).toEqual(['- select port -', '/dev/ttyUSB0 (USB-Serial Controller)', '/dev/ttyS0']);
    expect(port).toHaveValue('');
    fireEvent.change(port, { target: { value: '/dev/ttyUSB0' } });
    expect(settings().printer.serialPort).toBe('/dev/ttyUSB0');
  });

  it('shows "Scanning hardware..." and disables Refresh while a detection runs', async () => {
    let release!: () => void;
    const gate = new Promise<void>((resolve) => (release = resolve));
    const invoke = fakeShell({ list_printers: async () => (await gate, []), list_serial_ports: () => [] });
    await renderSettings();
    expect(screen.getByText('Scanning hardware...')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Refresh' })).toBeDisabled();
    await act(async () => release());
    expect(toast.info).toHaveBeenCalledWith('No hardware detected');
    expect(toast.success).not.toHaveBeenCalled();
    expect(screen.getByText('0 printer(s) · 0 serial port(s) detected')).toBeInTheDocument();
    // Without printers the name is free text.
    expect(screen.getByLabelText('Windows printer name')).toHaveAttribute('placeholder', 'e.g. EPSON TM-T88VI');
    expect(invoke).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['printers', 'Printer discovery failed; found 1 serial port(s)', '2 printer(s) · 1 serial port(s) detected'],
    ['serial ports', 'Serial port discovery failed; found 1 printer(s)', '1 printer(s) · 2 serial port(s) detected'],
    ['both', 'Hardware discovery failed', '2 printer(s) · 2 serial port(s) detected'],
  ])('a refresh whose %s listing fails says which, keeps that list and takes the other', async (failing, message, line) => {
    let refreshed = false;
    const listing = (list: unknown[], name: string) => () => {
      if (!refreshed) return list;
      if (failing === name || failing === 'both') throw `Failed to enumerate ${name}: no access`;
      return list.slice(0, 1);
    };
    fakeShell({ list_printers: listing(PRINTERS, 'printers'), list_serial_ports: listing(PORTS, 'serial ports') });
    await renderSettings();
    expect(screen.getByText('2 printer(s) · 2 serial port(s) detected')).toBeInTheDocument();
    refreshed = true;
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    await act(async () => {});
    expect(toast.error).toHaveBeenCalledWith(message);
    expect(screen.getByText(line)).toBeInTheDocument();
  });

  it('the kitchen device section comes with the kitchen display and offers four rates', async () => {
    fakeShell({ list_printers: () => [], list_serial_ports: () => PORTS });
    await renderSettings();
    expect(screen.queryByRole('region', { name: 'KDS Hardware Display' })).toBeNull();
    fireEvent.click(screen.getByRole('checkbox', { name: 'Kitchen display' }));
    const kds = section('KDS Hardware Display');
    expect(kds.getByText(/Connect a dedicated hardware KDS display/)).toBeInTheDocument();
    expect(optionTexts(kds.getByLabelText('Transport'))).toEqual(['None (software KDS only)', 'Serial / USB-Serial', 'Network (TCP/IP)']);
    fireEvent.change(kds.getByLabelText('Transport'), { target: { value: 'serial' } });
    expect(optionTexts(kds.getByLabelText('Baud rate'))).toEqual(['9600', '19200', '38400', '115200']);
    fireEvent.change(kds.getByLabelText('Serial port'), { target: { value: '/dev/ttyS0' } });
    fireEvent.change(kds.getByLabelText('Baud rate'), { target: { value: '115200' } });
    fireEvent.change(kds.getByLabelText('Transport'), { target: { value: 'network' } });
    expect(kds.getByLabelText('Host / IP')).toHaveAttribute('placeholder', 'e.g. 192.168.1.200');
    fireEvent.change(kds.getByLabelText('Host / IP'), { target: { value: '10.0.0.8' } });
    expect(kds.getByLabelText('Port')).toHaveValue(9000);
    expect(settings().kdsHardware).toEqual({ transport: 'network', serialPort: '/dev/ttyS0', serialBaudRate: 115200, networkHost: '10.0.0.8', networkPort: 9000 });
  });
});

describe('hardware health panel', () => {
  const listing = { list_printers: () => [], list_serial_ports: () => [] };

  it('checks with the settings of the moment and shows one row per device in use', async () => {
    let answer!: (report: unknown) => void;
    const invoke = fakeShell({ ...listing, check_hardware: () => new Promise((resolve) => (answer = resolve)) });
    act(() => settings().setPrinter({ transport: 'network', networkHost: '127.0.0.1', networkPort: 9101 }));
    await renderSettings();
    const panel = section('Hardware Status');
    expect(panel.getByRole('heading', { name: 'Hardware health' })).toBeInTheDocument();
    fireEvent.click(panel.getByRole('button', { name: 'Test connections' }));
    expect(panel.getByRole('button', { name: 'Checking…' })).toBeDisabled();
    expect(invoke).toHaveBeenLastCalledWith('check_hardware', { config: expect.objectContaining({ printer_transport: 'network', printer_host: '127.0.0.1', printer_port: 9101, printer_name: null }) });
    await act(async () => answer({
      printer: health('ok', 'ESC/POS printer answered', '127.0.0.1:9101', 'thermal_escpos_confirmed'),
      drawer: health('ok', 'Drawer shares printer connection', 'drawer', 'thermal_escpos_confirmed'),
      kds: health('not_configured', 'No KDS hardware configured', 'kds'),
    }));
    const rows = panel.getAllByRole('listitem').map((row) => row.textContent);
    expect(rows).toEqual(['PrinterESC/POS printer answeredOK', 'Cash drawerDrawer shares printer connectionOK']);
    expect(panel.getByRole('button', { name: 'Test connections' })).toBeEnabled();
  });

  it.each([
    ['ok', 'OK', 'ok'],
    ['unreachable', 'Unreachable', 'bad'],
    ['not_configured', 'Not configured', 'none'],
    ['warming_up', 'Not configured', 'none'],
  ])('a %s device reads "%s"', async (status, text, tone) => {
    fakeShell({ ...listing, check_hardware: () => ({ printer: health(status, 'm'), drawer: health(status, 'm'), kds: health(status, 'm') }) });
    act(() => settings().setFeatures({ cashDrawer: false, kitchenDisplay: true }));
    await renderSettings();
    fireEvent.click(screen.getByRole('button', { name: 'Test connections' }));
    await act(async () => {});
    const rows = section('Hardware Status').getAllByRole('listitem');
    expect(rows.map((row) => row.querySelector('.health-label')?.textContent)).toEqual(['Printer', 'KDS display']);
    const badge = rows[0]?.querySelector('.health-badge');
    expect(badge).toHaveTextContent(text);
    expect(badge).toHaveClass(tone);
  });

  it.each([
    ['a plain text', 'invalid args `config` for command `check_hardware`: missing field `printer_transport`', 'invalid args `config` for command `check_hardware`: missing field `printer_transport`'],
    ['an error object', new Error('The bridge went away'), 'The bridge went away'],
    ['a number', 42, '42'],
  ])('a failure given as %s shows its text and clears the last report', async (_kind, failure, text) => {
    let failing = false;
    fakeShell({
      ...listing,
      check_hardware: () => {
        if (failing) throw failure;
        return { printer: health('ok', 'fine'), drawer: health('ok', 'fine'), kds: health('ok', 'fine') };
      },
    });
    await renderSettings();
    fireEvent.click(screen.getByRole('button', { name: 'Test connections' }));
    await act(async () => {});
    expect(screen.getAllByRole('listitem')).toHaveLength(2);
    failing = true;
    fireEvent.click(screen.getByRole('button', { name: 'Test connections' }));
    await act(async () => {});
    expect(screen.getByRole('alert')).toHaveTextContent(text);
    expect(screen.queryAllByRole('listitem')).toHaveLength(0);
  });
});
