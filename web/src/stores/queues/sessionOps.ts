import { readPositiveInt } from '@/lib/ids';
import { roundMoney } from '../money';
import { isRecord } from '@/lib/records';
import { serverCalls } from '../serverCalls';
import type { CashMovementPayload } from './cashMovementQueue';
import { isRetryable } from './failures';
import type { SessionClosePayload } from './sessionCloseQueue';

/** Server calls, already unwrapped: they resolve to the reply or throw its ApiError. */
export interface SessionApi {
  getSessions: () => Promise<unknown>;
  closeSession: (sessionId: number, body: { closing_float: number }) => Promise<unknown>;
  cashDrop: (movement: CashMovementPayload) => Promise<unknown>;
  cashPickup: (movement: CashMovementPayload) => Promise<unknown>;
  cashAdjust: (movement: CashMovementPayload) => Promise<unknown>;
}

export const NO_OPEN_SESSION = 'No open register session found.';
export const OPEN_SESSION_FIRST = 'Open a register session on this terminal first.';

/** Raised when the server answered and this terminal has no open session: final, never queued. */
export class NoOpenSessionError extends Error {
  constructor(message = NO_OPEN_SESSION) {
    super(message);
    this.name = 'NoOpenSessionError';
  }
}

const terminalOf = (session: Record<string, unknown>) => readPositiveInt(session.terminalId ?? session.terminal_id);

/**
 * The id of this terminal's open session. The list holds every session of the account (other
 * registers' among them), so only a session opened on this terminal counts; without a terminal
 * there is none. A failed read is passed on as its ApiError.
 */
export async function resolveOpenSessionId(
  terminalId: number | null,
  getSessions: SessionApi['getSessions'] = serverCalls.getSessions,
): Promise<number> {
  const reply = await getSessions();
  const sessions = isRecord(reply) && Array.isArray(reply.sessions) ? reply.sessions.filter(isRecord) : [];
  const own = terminalId === null ? undefined : sessions.find((s) => s.status === 'open' && terminalOf(s) === terminalId);
  const id = own ? readPositiveInt(own.id) : null;
  if (id === null) throw new NoOpenSessionError();
  return id;
}

const cents = (amount: number) => Math.round(Number((amount * 100).toPrecision(15)));

/**
 * The counted cash against the expected amount, worked in whole cents so the screen and the
 * close body carry the same figures. A drawer paid out below its float expects a negative sum.
 */
export function computeCloseSession({ expected, actualInput }: { expected: unknown; actualInput: string | number }): SessionClosePayload {
  const counted = typeof actualInput === 'string' && actualInput.trim() === '' ? 0 : Number(actualInput);
  if (!Number.isFinite(counted) || counted < 0) throw new Error('Enter a valid counted cash amount.');
  const expectedCents = typeof expected === 'number' && Number.isFinite(expected) ? cents(expected) : 0;
  const countedCents = cents(counted);
  return {
    closing_float: roundMoney(countedCents / 100),
    expected: roundMoney(expectedCents / 100),
    variance: roundMoney((countedCents - expectedCents) / 100),
  };
}

/**
 * Closes this terminal's open session. Only a failure for want of a connection (or a server
 * fault) queues the payload; no open session, or a refusal, is thrown to the caller, so a
 * second close never waits to close some later session.
 */
export async function closeSessionWithFallback(options: {
  payload: SessionClosePayload;
  closeSession: SessionApi['closeSession'];
  enqueue: (payload: SessionClosePayload) => unknown;
  resolveSessionId: () => Promise<number>;
}): Promise<{ status: 'online' | 'queued' }> {
  try {
    const sessionId = await options.resolveSessionId();
    await options.closeSession(sessionId, { closing_float: options.payload.closing_float });
    return { status: 'online' };
  } catch (error) {
    if (!isRetryable(error)) throw error;
    options.enqueue(options.payload);
    return { status: 'queued' };
  }
}

type MovementApi = Pick<SessionApi, 'getSessions' | 'cashDrop' | 'cashPickup' | 'cashAdjust'>;

/** Posts a movement; a `session_id` of 0 is filled with the terminal's open session, read now. */
export async function syncCashMovement(action: string, payload: CashMovementPayload, api: MovementApi = serverCalls): Promise<unknown> {
  const sessionId = payload.session_id > 0 ? payload.session_id : await resolveOpenSessionId(payload.terminal_id, api.getSessions);
  const body = { ...payload, session_id: sessionId, amount: roundMoney(payload.amount) };
  if (action === 'drop') return api.cashDrop(body);
  if (action === 'paid_out') return api.cashPickup(body);
  return api.cashAdjust(body);
}
