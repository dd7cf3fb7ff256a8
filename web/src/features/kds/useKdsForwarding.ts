import { useEffect } from 'react';
import { sendKdsTicket, type KdsTicketInput } from '@/hardware/kdsTicket';
import { useKdsForwardedStore } from '@/stores/kdsForwarded';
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

/**
 * Sends each new ticket once to the kitchen display device, when one is configured. The set of
 * forwarded tickets outlives the screen: reopening it, or restarting the program, sends nothing twice.
 */
export function useKdsForwarding(orders: readonly KdsOrder[], hardware: KdsHardwareSettings): void {
  useEffect(() => {
    if (hardware.transport === 'none') return;
    const { claim } = useKdsForwardedStore.getState();
    for (const order of orders) {
      if (order.status !== 'new' || !claim(order.id)) continue;
      // Not awaited: the outcome is the device's business, not the kitchen screen's.
      void sendKdsTicket(hardware, ticketInputOf(order));
    }
  }, [orders, hardware]);
}
