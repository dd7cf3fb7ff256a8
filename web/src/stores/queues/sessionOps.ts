import { readPositiveInt } from '../ids';
import { roundMoney } from '../money';
import { isRecord } from '../persist';
import { serverCalls } from '../serverCalls';
import type { CashMovementPayload } from './cashMovementQueue';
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

export async function resolveOpenSessionId(getSessions: SessionApi['getSessions'] = serverCalls.getSessions): Promise<number> {
  const reply = await getSessions();
  const sessions = isRecord(reply) && Array.isArray(reply.sessions) ? reply.sessions : [];
  const open = sessions.find((s) => isRecord(s) && s.status === 'open') as Record<string, unknown> | undefined;
  const id = open ? readPositiveInt(open.id) : null;
  if (id === null) throw new Error(NO_OPEN_SESSION);
  return id;
}

/** The counted cash against the expected amount, in cents as they are sent. */
export function computeCloseSession({ expected, actualInput }: { expected: unknown; actualInput: string | number }): SessionClosePayload {
  const counted = typeof actualInput === 'string' && actualInput.trim() === '' ? 0 : Number(actualInput);
  if (!Number.isFinite(counted) || counted < 0) throw new Error('Enter a valid counted cash amount.');
  const expectedCash = typeof expected === 'number' && Number.isFinite(expected) && expected >= 0 ? expected : 0;
  return {
    closing_float: roundMoney(counted),
    expected: roundMoney(expectedCash),
    variance: roundMoney(counted - expectedCash),
  };
}

export async function closeSessionWithFallback(options: {
  payload: SessionClosePayload;
  closeSession: SessionApi['closeSession'];
  enqueue: (payload: SessionClosePayload) => unknown;
  resolveSessionId?: () => Promise<number>;
}): Promise<{ status: 'online' | 'queued' }> {
  const resolveSessionId = options.resolveSessionId ?? (() => resolveOpenSessionId());
  try {
    const sessionId = await resolveSessionId();
    await options.closeSession(sessionId, { closing_float: options.payload.closing_float });
    return { status: 'online' };
  } catch {
    options.enqueue(options.payload);
    return { status: 'queued' };
  }
}

export async function syncCashMovement(
  action: string,
  payload: CashMovementPayload,
  api: Pick<SessionApi, 'getSessions' | 'cashDrop' | 'cashPickup' | 'cashAdjust'> = serverCalls,
): Promise<unknown> {
  const sessionId = payload.session_id > 0 ? payload.session_id : await resolveOpenSessionId(api.getSessions);
  const body = { ...payload, session_id: sessionId, amount: roundMoney(payload.amount) };
  if (action === 'drop') return api.cashDrop(body);
  if (action === 'paid_out') return api.cashPickup(body);
  return api.cashAdjust(body);
}
