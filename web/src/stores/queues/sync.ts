import { createdOrderId } from '@/lib/ids';
import { roundMoney } from '../money';
import { directClient } from '@/api/posApi';
import { directCalls, serverCalls } from '../serverCalls';
import { useCashMovementQueueStore, type CashMovementEntry } from './cashMovementQueue';
import { useOfflineQueueStore, type OfflineOrderEntry, type OrderCreatePayload } from './offlineQueue';
import { runQueue, type SyncCounts } from './runner';
import { resolveOpenSessionId, syncCashMovement, type SessionApi } from './sessionOps';
import { useSessionCloseQueueStore, type SessionCloseEntry } from './sessionCloseQueue';

export interface OrderApi {
  createOrder: (payload: OrderCreatePayload) => Promise<unknown>;
  chargeOrder: (orderId: number, payment: { payment_method: string; amount_paid: number }) => Promise<unknown>;
}

/**
 * Replays a queued cash order the way checkout records it online: create the order, then post
 * its payment, so the back office never holds an unpaid order for money already in the drawer.
 * The server's order id is kept on the entry as soon as it is known, so a retry after a failed
 * payment does not create the order a second time. `api` gives the calls for one entry; by
 * default they carry idempotency keys made from its id, so a repeat of a send whose answer was
 * lost can be recognised.
 */
export function orderSender(api: OrderApi | ((entry: OfflineOrderEntry) => OrderApi)) {
  return async (entry: OfflineOrderEntry): Promise<void> => {
    const calls = typeof api === 'function' ? api(entry) : api;
    let orderId = entry.serverOrderId ?? null;
    if (orderId === null) {
      orderId = createdOrderId(await calls.createOrder(entry.order));
      if (orderId === null) throw new Error('Order creation did not return a valid order ID.');
      useOfflineQueueStore.getState().patch(entry.id, { serverOrderId: orderId });
    }
    if (entry.payment) {
      await calls.chargeOrder(orderId, {
        payment_method: entry.payment.payment_method,
        amount_paid: roundMoney(entry.payment.amount_paid),
      });
    }
  };
}

/** The direct calls for one entry, each write with its own idempotency key. */
export function keyedOrderCalls(entry: OfflineOrderEntry): OrderApi {
  return {
    createOrder: (payload) => directCalls(directClient(`${entry.id}-create`)).createOrder(payload),
    chargeOrder: (orderId, payment) => directCalls(directClient(`${entry.id}-payment`)).chargeOrder(orderId, payment),
  };
}

export function syncOfflineOrders(send: (entry: OfflineOrderEntry) => Promise<unknown> = orderSender(keyedOrderCalls)): Promise<SyncCounts> {
  return runQueue(useOfflineQueueStore, send);
}

export function cashMovementSender(api: Pick<SessionApi, 'getSessions' | 'cashDrop' | 'cashPickup' | 'cashAdjust'>) {
  return (entry: CashMovementEntry) => syncCashMovement(entry.action, entry.payload, api);
}

export function syncCashMovements(send: (entry: CashMovementEntry) => Promise<unknown> = cashMovementSender(serverCalls)): Promise<SyncCounts> {
  return runQueue(useCashMovementQueueStore, send);
}

export function sessionCloseSender(api: Pick<SessionApi, 'getSessions' | 'closeSession'>) {
  return async (entry: SessionCloseEntry) => {
    const sessionId = await resolveOpenSessionId(entry.terminalId ?? null, api.getSessions);
    return api.closeSession(sessionId, { closing_float: entry.payload.closing_float });
  };
}

/**
 * A close waits while a movement of its terminal queued before it (or in the same millisecond)
 * is still to be sent: once the session is closed the server refuses that movement for good.
 */
export function closeIsDue(close: SessionCloseEntry): boolean {
  return !useCashMovementQueueStore.getState().queue.some((movement) =>
    movement.status !== 'failed'
    && (movement.payload.terminal_id ?? null) === (close.terminalId ?? null)
    && movement.queuedAt <= close.queuedAt);
}

export function syncSessionCloses(send: (entry: SessionCloseEntry) => Promise<unknown> = sessionCloseSender(serverCalls)): Promise<SyncCounts> {
  return runQueue(useSessionCloseQueueStore, send, closeIsDue);
}
