import { useEffect, useState } from 'react';
import type { KdsHardwareSettings } from '@/stores/settings';
import type { KdsOrder } from './kdsOrder';
import { createTicketSender, type Unsent } from './ticketSender';

export interface KdsForwarding {
  unsent: Unsent;
  sendAgain: (order: KdsOrder) => void;
}

/**
 * Forwards the new tickets to the kitchen display device while the screen is open (see
 * `createTicketSender`): what the device took is never sent again, what it refused is shown and retried.
 */
export function useKdsForwarding(orders: readonly KdsOrder[], hardware: KdsHardwareSettings): KdsForwarding {
  const [unsent, setUnsent] = useState<Unsent>(() => new Map());
  const [sender] = useState(() => createTicketSender(setUnsent));
  useEffect(() => {
    sender.start();
    return () => sender.stop();
  }, [sender]);
  useEffect(() => sender.update(orders, hardware), [sender, orders, hardware]);
  return { unsent, sendAgain: sender.sendAgain };
}
