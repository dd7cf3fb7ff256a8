import { invokeShell } from './hardwareCall';
import type { KdsHardwareSettings, PrinterSettings } from '@/stores/settings';

// The machine's devices as the settings screen lists and checks them.

/** A printer of the machine's spooler as the settings screen offers it. */
export interface PrinterEntry {
  name: string;
  isDefault: boolean;
  connectionType: string;
}

/** A serial port of the machine as the settings screen offers it. */
export interface SerialPortOption {
  portName: string;
  product: string | null;
}

/** One device of the health report, as the bridge writes it. */
export interface DeviceHealth {
  name: string;
  status: string;
  message: string;
  device_type: string;
}

export interface HardwareReport {
  printer: DeviceHealth;
  drawer: DeviceHealth;
  kds: DeviceHealth;
}

interface PrinterInfo {
  name: string;
  is_default: boolean;
  connection_type: string;
}

interface SerialPortEntry {
  port_name: string;
  product: string | null;
}

export async function listPrinters(): Promise<PrinterEntry[]> {
  const printers = await invokeShell<PrinterInfo[]>('list_printers');
  return printers.map((p) => ({ name: p.name, isDefault: p.is_default, connectionType: p.connection_type }));
}

export async function listSerialPorts(): Promise<SerialPortOption[]> {
  const ports = await invokeShell<SerialPortEntry[]>('list_serial_ports');
  return ports.map((p) => ({ portName: p.port_name, product: p.product ?? null }));
}

/** The health check's settings: the device's own members for its transport, null for the others. */
export function buildHealthCheckConfig(printer: PrinterSettings, kds: KdsHardwareSettings): Record<string, unknown> {
  const printerOn = (transport: PrinterSettings['transport'], value: unknown) => (printer.transport === transport ? value : null);
  const kdsOn = (transport: KdsHardwareSettings['transport'], value: unknown) => (kds.transport === transport ? value : null);
  return {
    printer_transport: printer.transport,
    printer_serial_port: printerOn('serial', printer.serialPort),
    printer_baud_rate: printerOn('serial', printer.serialBaudRate),
    printer_host: printerOn('network', printer.networkHost),
    printer_port: printerOn('network', printer.networkPort),
    printer_name: printerOn('windows', printer.name),
    // The drawer hangs on the receipt printer.
    drawer_transport: 'printer',
    drawer_serial_port: null,
    drawer_baud_rate: null,
    drawer_host: null,
    drawer_port: null,
    kds_transport: kds.transport,
    kds_serial_port: kdsOn('serial', kds.serialPort),
    kds_baud_rate: kdsOn('serial', kds.serialBaudRate),
    kds_host: kdsOn('network', kds.networkHost),
    kds_port: kdsOn('network', kds.networkPort),
  };
}

export async function runHardwareCheck(printer: PrinterSettings, kds: KdsHardwareSettings): Promise<HardwareReport> {
  const report = await invokeShell<HardwareReport>('check_hardware', { config: buildHealthCheckConfig(printer, kds) });
  return { printer: report.printer, drawer: report.drawer, kds: report.kds };
}
