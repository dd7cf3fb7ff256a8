import { unwrapResult, type ResultClient } from '@/api/result';
import { createPosApi, directClient, posApi } from '@/api/posApi';
import type { CashMovementPayload } from './queues/cashMovementQueue';
import type { OrderCreatePayload } from './queues/offlineQueue';

type Id = number | string;
type Body = Record<string, unknown>;

// Made on first use: screens whose tests stand in for posApi load this module without it.
let direct: ReturnType<typeof createPosApi> | undefined;
const directPosApi = () => (direct ??= createPosApi(directClient()));

/**
 * The server operations the stores and the sign-in views use, each unwrapped: it resolves to
 * the reply or throws the call's ApiError.
 */
export const serverCalls = {
  getMyLocations: () => unwrapResult(posApi.getMyLocations()),
  getBranches: () => unwrapResult(posApi.getBranches()),
  createBranch: (location: Body) => directCalls().createBranch(location),
  getTerminals: () => unwrapResult(posApi.getTerminals()),
  createTerminal: (terminal: Body) => directCalls().createTerminal(terminal),
  getLocationRoster: (locationId: Id) => unwrapResult(posApi.getLocationRoster(locationId)),
  verifyPIN: (locationId: Id, userId: Id, pin: string) => unwrapResult(posApi.verifyPIN(locationId, userId, pin)),
  setPIN: (input: { userId: Id; locationId: Id; name: string; pin: string }) => unwrapResult(posApi.setPIN(input)),
  heartbeat: (terminalId: Id) => unwrapResult(posApi.heartbeat(terminalId)),
  // Read straight from the server: a remembered list may name a session that has closed since.
  getSessions: () => unwrapResult(directPosApi().getSessions()),
  closeSession: (sessionId: number, body: { closing_float: number }) => unwrapResult(posApi.closeSession(sessionId, body)),
  // Never queued: a session opened later from a replay would open a count nobody started.
  openSession: (body: { branch_id: number; terminal_id: number; opening_float: number }) => unwrapResult(directPosApi().openSession(body)),
  cashDrop: (movement: CashMovementPayload) => unwrapResult(posApi.cashDrop({ ...movement })),
  cashPickup: (movement: CashMovementPayload) => unwrapResult(posApi.cashPickup({ ...movement })),
  cashAdjust: (movement: CashMovementPayload) => unwrapResult(posApi.cashAdjust({ ...movement })),
  // A tender is only as good as the card's balance now: never queued, never answered locally.
  redeemGiftCard: (code: string, body: { amount: number }) => unwrapResult(directPosApi().redeemGiftCard(code, body)),
  createOrder: (payload: OrderCreatePayload) => unwrapResult(posApi.createOrder(payload)),
  chargeOrder: (orderId: number, payment: { payment_method: string; amount_paid: number }) =>
    unwrapResult(posApi.chargeOrder(orderId, payment)),
};

export type ServerCalls = typeof serverCalls;

/**
 * Calls sent straight to the server, never queued by the local-first layer: a dropped connection
 * is a plain failure.
 * - The offline order queue's create and payment: through the layer a create that meets a
 *   dropped connection would be queued there and answered with a made-up local id, and the
 *   sale would then live in both queues. Here the entry stays pending and is tried again whole.
 * - The set-up wizard's location and terminal creates: a queued create would come back as a
 *   second "Register 1" when its row replays after the operator tried again online.
 */
export function directCalls(client: ResultClient = directClient()) {
  const direct = createPosApi(client);
  return {
    createOrder: (payload: OrderCreatePayload) => unwrapResult(direct.createOrder(payload)),
    chargeOrder: (orderId: number, payment: { payment_method: string; amount_paid: number }) =>
      unwrapResult(direct.chargeOrder(orderId, payment)),
    createBranch: (location: Body) => unwrapResult(direct.createBranch(location)),
    createTerminal: (terminal: Body) => unwrapResult(direct.createTerminal(terminal)),
  };
}
