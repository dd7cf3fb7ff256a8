import { sendKdsTicket, type KdsTicketInput } from '@/hardware/kdsTicket';
import type { HardwareCallResult } from '@/hardware/hardwareCall';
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

/** The first retry waits a second, each next one twice as long, never more than half a minute. */
export const RETRY_FIRST_MS = 1_000;
export const RETRY_MAX_MS = 30_000;
export const retryDelay = (failures: number): number => Math.min(RETRY_MAX_MS, RETRY_FIRST_MS * 2 ** Math.max(0, failures - 1));

/** A ticket the device did not take: the device's words, shown on the ticket. */
export interface UnsentTicket {
  error: string;
  failures: number;
}

export type Unsent = ReadonlyMap<string, UnsentTicket>;
type Send = (settings: KdsHardwareSettings, input: KdsTicketInput) => Promise<HardwareCallResult>;

/**
 * Sends new tickets to the kitchen display device. A ticket counts as forwarded (in the persisted
 * set, so nothing is printed twice) only once the device took it; a refused one is reported through
 * `onUnsent` and tried again, later each time, while the sender runs and the ticket is still new.
 * One send of a ticket at a time.
 */
export function createTicketSender(onUnsent: (unsent: Unsent) => void, sendTicket: Send = sendKdsTicket) {
  let orders: readonly KdsOrder[] = [];
  let hardware: KdsHardwareSettings | null = null;
  let running = false;
  let unsent: Unsent = new Map();
  const sending = new Set<string>();
  const timers = new Map<string, ReturnType<typeof setTimeout>>();
  const forwarded = () => useKdsForwardedStore.getState();

  const report = (change: (map: Map<string, UnsentTicket>) => void) => {
    const next = new Map(unsent);
    change(next);
    unsent = next;
    onUnsent(unsent);
  };

  const send = (order: KdsOrder) => {
    const settings = hardware;
    if (!running || settings === null || settings.transport === 'none' || sending.has(order.id) || forwarded().sent(order.id)) return;
    clearTimeout(timers.get(order.id));
    timers.delete(order.id);
    sending.add(order.id);
    void sendTicket(settings, ticketInputOf(order)).then((result) => {
      sending.delete(order.id);
      if (result.status === 'sent') {
        forwarded().markSent(order.id);
        if (unsent.has(order.id)) report((map) => map.delete(order.id));
        return;
      }
      // Skipped: no device to send to here (outside the program, or none named); nothing to retry.
      if (result.status !== 'failed' || !running) return;
      const failures = (unsent.get(order.id)?.failures ?? 0) + 1;
      report((map) => map.set(order.id, { error: result.error ?? 'The kitchen display did not answer.', failures }));
      timers.set(order.id, setTimeout(() => {
        timers.delete(order.id);
        const still = orders.find((row) => row.id === order.id);
        if (still?.status === 'new') send(still);
      }, retryDelay(failures)));
    });
  };

  return {
    /** The tickets shown and the device settings changed: send every new ticket not yet taken or waiting. */
    update(nextOrders: readonly KdsOrder[], nextHardware: KdsHardwareSettings) {
      orders = nextOrders;
      hardware = nextHardware;
      for (const order of orders) if (order.status === 'new' && !timers.has(order.id)) send(order);
    },
    /** Sends the ticket now, whatever its retry was waiting for. */
    sendAgain: (order: KdsOrder) => send(order),
    start() {
      running = true;
    },
    stop() {
      running = false;
      for (const timer of timers.values()) clearTimeout(timer);
      timers.clear();
    },
  };
}
