import { useEffect, useRef } from 'react';
import { sendKdsTicket, type KdsTicketInput } from '@/hardware/kdsTicket';
import type { KdsHardwareSettings } from '@/stores/settings';
import type { KdsOrder } from './kdsOrder';

export function ticketInputOf(order: KdsOrder): KdsTicketInput {
  return {
    orderNumber: order.number,
    ...(order.station !== '' ? { station: order.station } : {}),
    items: order.items.map((line) => ({
      name: line.name,
      quantity: line.qty,
      ...(typeof line.notes === 'string' ? { notes: line.notes } : {}),
      modifiers: [],
    })),
    createdAt: order.createdAt,
  };
}

/** Sends each new ticket once per mount to the kitchen display device, when one is configured. */
export function useKdsForwarding(orders: readonly KdsOrder[], hardware: KdsHardwareSettings): void {
  const forwarded = useRef(new Set<string>());
  useEffect(() => {
    if (hardware.transport === 'none') return;
    for (const order of orders) {
      if (order.status !== 'new' || forwarded.current.has(order.id)) continue;
      forwarded.current.add(order.id);
      // Not awaited: the outcome is the device's business, not the kitchen screen's.
      void sendKdsTicket(hardware, ticketInputOf(order));
    }
  }, [orders, hardware]);
}
