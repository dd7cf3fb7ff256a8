import { isApiError, messageOr } from '@/api/errors';
import { formatMoney } from '@/components/format';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { serverCalls } from '@/stores/serverCalls';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { roundMoney } from '@/stores/money';
import { useCashMovementQueueStore, type CashMovementAction, type CashMovementPayload } from '@/stores/queues/cashMovementQueue';
import { isRetryable } from '@/stores/queues/failures';
import { NoOpenSessionError, OPEN_SESSION_FIRST, resolveOpenSessionId, syncCashMovement } from '@/stores/queues/sessionOps';
import { useTerminalContextStore } from '@/stores/terminalContext';

export type CashAction = 'float' | CashMovementAction;

export const CASH_ACTIONS: readonly CashAction[] = ['float', 'drop', 'paid_out', 'paid_in'];

const MESSAGES: Record<CashMovementAction, string> = { drop: 'Cash drop recorded', paid_out: 'Paid out', paid_in: 'Paid in' };

export const OFFLINE_SUFFIX = '. Saved offline and will sync when connection returns.';

/** The action name with its underscore shown as a blank ("paid out"). */
export const cashActionName = (action: string) => action.replace(/_/g, ' ');

export interface CashMovementOutcome {
  message: string;
  amount: number;
  queued: boolean;
  /** Done here but not on the back office (no register session could be opened): shown as a warning. */
  warning?: boolean;
}

export interface CashMovementDeps {
  /** Reads this terminal's open session from the server; a failed read is thrown. */
  findSession?: (terminalId: number | null) => Promise<number>;
  /** Sends the movement; resolves when the server (or the local-first queue) took it. */
  send?: (action: CashMovementAction, payload: CashMovementPayload) => Promise<unknown>;
  /** Opens a register session on the back office with the float. */
  openSession?: (body: { branch_id: number; terminal_id: number; opening_float: number }) => Promise<unknown>;
  currency?: string;
}

function operatorId(): number | null {
  const raw = useEmployeeSessionStore.getState().employee?.id;
  const id = typeof raw === 'string' && raw.trim() !== '' ? Number(raw) : Number.NaN;
  return Number.isInteger(id) && id > 0 ? id : null;
}

const defaultFind = (terminalId: number | null) => resolveOpenSessionId(terminalId);
const defaultSend = (action: CashMovementAction, payload: CashMovementPayload) => syncCashMovement(action, payload);
const defaultOpen = (body: { branch_id: number; terminal_id: number; opening_float: number }) => serverCalls.openSession(body);

/**
 * A float set while this terminal has no open register session opens one on the back office
 * with that float, so the drops, paid outs and the close that follow have a session to go to.
 * Resolves to what to add to the message, and whether it is a warning.
 */
async function openSessionWithFloat(
  amount: number,
  findSession: NonNullable<CashMovementDeps['findSession']>,
  openSession: NonNullable<CashMovementDeps['openSession']>,
): Promise<{ suffix: string; warning: boolean }> {
  const { locationId, terminalId } = useTerminalContextStore.getState();
  if (locationId === null || terminalId === null) return { suffix: '. No register session was opened: select a terminal first.', warning: true };
  try {
    await findSession(terminalId);
    return { suffix: '', warning: false };
  } catch (failure) {
    if (!(failure instanceof NoOpenSessionError)) {
      return { suffix: '. The back office could not be asked for a register session: set the float again once online.', warning: true };
    }
  }
  try {
    await openSession({ branch_id: locationId, terminal_id: terminalId, opening_float: amount });
    return { suffix: '. Register session opened.', warning: false };
  } catch (failure) {
    // Opened meanwhile (a first answer lost on its way back): the session is there.
    if (isApiError(failure) && failure.status === 409) return { suffix: '', warning: false };
    return { suffix: `. No register session was opened: ${messageOr(failure, 'the back office did not answer')}`, warning: true };
  }
}

/**
 * Records a cash action in the local drawer and, except for the float, on the server, in this
 * terminal's open session. Without an open session the movement is refused; when the server
 * cannot be reached it waits in the cash-movement queue, with the session just read or, when
 * none could be read, 0: the terminal's open session is then read when it is sent. Refusals throw the operator's sentence and change nothing.
 */
export async function recordCashMovement(
  action: CashAction,
  amountField: string,
  reasonField: string,
  { findSession = defaultFind, send = defaultSend, openSession = defaultOpen, currency }: CashMovementDeps = {},
): Promise<CashMovementOutcome> {
  const raw = amountField.trim() === '' ? Number.NaN : Number(amountField);
  // Kept in whole cents, as the server keeps it, so the drawer and the server agree.
  const amount = Number.isFinite(raw) ? roundMoney(raw) : Number.NaN;
  if (!Number.isFinite(amount) || amount <= 0) throw new Error('Enter a valid amount greater than zero.');
  const reason = reasonField.trim();
  const drawer = useCashDrawerStore.getState();
  if (action === 'float') {
    drawer.openDrawer(amount);
    const session = await openSessionWithFloat(amount, findSession, openSession);
    return { message: `Opening float set to ${formatMoney(amount, currency)}${session.suffix}`, amount, queued: false, warning: session.warning };
  }
  if (reason === '') throw new Error('Enter a reason for this cash movement.');
  // Checked before the drawer changes: a refused movement that stayed in the drawer would be
  // counted twice when the operator records it again.
  const { locationId, terminalId } = useTerminalContextStore.getState();
  const employeeId = operatorId();
  if (locationId === null || employeeId === null) throw new Error('Select a terminal and sign in before recording cash movements.');

  const payload: CashMovementPayload = { branch_id: locationId, terminal_id: terminalId, session_id: 0, employee_id: employeeId, amount, reason };
  const recordLocally = () => ({ drop: drawer.cashDrop, paid_out: drawer.paidOut, paid_in: drawer.paidIn })[action](amount, reason);
  try {
    payload.session_id = await findSession(terminalId);
    await send(action, payload);
  } catch (failure) {
    if (failure instanceof NoOpenSessionError) throw new Error(OPEN_SESSION_FIRST);
    if (!isRetryable(failure)) throw new Error(messageOr(failure, 'Unable to record cash movement.'));
    recordLocally();
    useCashMovementQueueStore.getState().enqueue({ action, payload });
    return { message: MESSAGES[action] + OFFLINE_SUFFIX, amount, queued: true };
  }
  recordLocally();
  return { message: MESSAGES[action], amount, queued: false };
}
