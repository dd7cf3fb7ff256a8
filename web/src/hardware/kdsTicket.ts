import type { KdsHardwareSettings } from '@/stores/settings';
import { callHardware, type HardwareCallResult } from './hardwareCall';
import { hasNativeShell } from './shell';

export interface KdsTicketItemInput {
  name: string;
  quantity: number;
  notes?: string;
  modifiers: string[];
}

/** A kitchen ticket as the screens build it. */
export interface KdsTicketInput {
  orderNumber: string;
  station?: string;
  orderType?: string;
  tableNumber?: string;
  items: KdsTicketItemInput[];
  createdAt?: string;
}

/** The bridge's `KdsTicket` record. */
export interface KdsTicketRecord {
  order_number: string;
  station: string | null;
  order_type: string | null;
  table_number: string | null;
  items: { name: string; quantity: number; notes: string | null; modifiers: string[] }[];
  created_at: string | null;
}

export function toKdsTicketRecord(input: KdsTicketInput): KdsTicketRecord {
  return {
    order_number: input.orderNumber,
    station: input.station ?? null,
    order_type: input.orderType ?? null,
    table_number: input.tableNumber ?? null,
    items: input.items.map((item) => ({ name: item.name, quantity: item.quantity, notes: item.notes ?? null, modifiers: item.modifiers })),
    created_at: input.createdAt ?? null,
  };
}

async function call(command: string, args: Record<string, unknown>): Promise<HardwareCallResult> {
  const answer = await callHardware(command, args);
  return answer.ok ? { status: 'sent', via: answer.value } : { status: 'failed', error: answer.error };
}

/** Sends a ticket to the kitchen display device of the settings; answers, never throws. */
export async function sendKdsTicket(settings: KdsHardwareSettings, input: KdsTicketInput): Promise<HardwareCallResult> {
  if (!hasNativeShell()) return { status: 'skipped' };
  const ticket = toKdsTicketRecord(input);
  if (settings.transport === 'serial') {
    const portName = settings.serialPort.trim();
    if (portName === '') return { status: 'skipped' };
    return call('send_kds_ticket_serial', { portName, baudRate: settings.serialBaudRate, ticket });
  }
  if (settings.transport === 'network') {
    const host = settings.networkHost.trim();
    if (host === '') return { status: 'skipped' };
    return call('send_kds_ticket_network', { host, port: settings.networkPort, ticket });
  }
  return { status: 'skipped' };
}
