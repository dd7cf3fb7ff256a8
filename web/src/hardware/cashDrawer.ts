import { callHardware, type HardwareCallResult } from './hardwareCall';
import { DEFAULT_BAUD_RATE, DEFAULT_DRAWER_PIN, DEFAULT_NETWORK_PORT } from './receiptPrinter';
import { hasNativeShell } from './shell';

/** Sends one drawer command unless the shell is absent or the device name is blank. */
async function drawerCall(
  name: string,
  command: string,
  args: (trimmed: string) => Record<string, unknown>,
  withVia: boolean,
): Promise<HardwareCallResult> {
  const trimmed = (name ?? '').trim();
  if (trimmed === '' || !hasNativeShell()) return { status: 'skipped' };
  const answer = await callHardware(command, args(trimmed));
  if (!answer.ok) return { status: 'failed', error: answer.error };
  return withVia ? { status: 'opened', via: answer.value } : { status: 'opened' };
}

/** Opens the drawer hanging on a spooler printer; the spooler command always kicks pin 2. */
export function openCashDrawerByPrinter(enabled: boolean, printerName: string): Promise<HardwareCallResult> {
  if (!enabled) return Promise.resolve({ status: 'skipped' });
  return drawerCall(printerName, 'open_cash_drawer', (trimmed) => ({ printerName: trimmed }), false);
}

export function openCashDrawerSerial(
  portName: string,
  baudRate: number = DEFAULT_BAUD_RATE,
  pin: number = DEFAULT_DRAWER_PIN,
): Promise<HardwareCallResult> {
  return drawerCall(portName, 'open_cash_drawer_serial', (trimmed) => ({ portName: trimmed, baudRate, pin }), true);
}

export function openCashDrawerNetwork(
  host: string,
  port: number = DEFAULT_NETWORK_PORT,
  pin: number = DEFAULT_DRAWER_PIN,
): Promise<HardwareCallResult> {
  return drawerCall(host, 'open_cash_drawer_network', (trimmed) => ({ host: trimmed, port, pin }), true);
}
