// @vitest-environment node
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useEmployeeSessionStore, type Employee } from '@/stores/employeeSession';
import { useCashMovementQueueStore } from '@/stores/queues/cashMovementQueue';
import { NoOpenSessionError } from '@/stores/queues/sessionOps';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { OFFLINE_SUFFIX, recordCashMovement } from './recordCashMovement';

const operator = { id: '201', posUserId: '201', locationId: 1, name: 'Maya', role: 'manager' } as Employee;
const drawer = () => useCashDrawerStore.getState();
const queue = () => useCashMovementQueueStore.getState().queue;
// This terminal's open session, as the server lists it.
const findSession = async () => 7;
const offline = { status: 0, code: 'NETWORK_ERROR', message: 'Unable to reach the server.', cause: null };

function reset() {
  useCashDrawerStore.setState({ openingFloat: 0, opened: false, movements: [] });
  useCashMovementQueueStore.setState({ queue: [] });
  useTerminalContextStore.setState({ locationId: 1, terminalId: 3 });
  useEmployeeSessionStore.setState({ employee: operator, isActive: true });
}
beforeEach(reset);
afterEach(reset);

describe('recordCashMovement', () => {
  it('sets a float without a reason, emptying the movements, in the session already open', async () => {
    drawer().cashDrop(5, 'old');
    const send = vi.fn();
    const openSession = vi.fn();
    expect(await recordCashMovement('float', '200', '', { findSession, send, openSession }))
      .toEqual({ message: 'Opening float set to $200.00', amount: 200, queued: false, warning: false });
    expect(send).not.toHaveBeenCalled();
    expect(openSession).not.toHaveBeenCalled();
    expect(drawer().movements).toEqual([]);
    expect(drawer().opened).toBe(true);

    expect((await recordCashMovement('drop', '50', ' Safe ', { findSession, send })).message).toBe('Cash drop recorded');
    expect(drawer().expectedCash()).toBe(150);
    expect(send).toHaveBeenCalledWith('drop', { branch_id: 1, terminal_id: 3, session_id: 7, employee_id: 201, amount: 50, reason: 'Safe' });
  });

  it('opens a register session with the float when this terminal has none', async () => {
    const none = async (): Promise<number> => {
      throw new NoOpenSessionError();
    };
    const openSession = vi.fn(async () => ({ session: { id: 9 } }));
    expect(await recordCashMovement('float', '150', '', { findSession: none, openSession }))
      .toMatchObject({ message: 'Opening float set to $150.00. Register session opened.', warning: false });
    expect(openSession).toHaveBeenCalledWith({ branch_id: 1, terminal_id: 3, opening_float: 150 });
  });

  it.each([
    ['the sessions cannot be read', async () => Promise.reject(offline), vi.fn(),
      'Opening float set to $80.00. The back office could not be asked for a register session: set the float again once online.', true],
    ['the back office refuses the session', async () => Promise.reject(new NoOpenSessionError()),
      vi.fn(async () => Promise.reject({ status: 422, code: 'VALIDATION', message: 'branch_id must be a location id', cause: null })),
      'Opening float set to $80.00. No register session was opened: branch_id must be a location id', true],
    ['a session opened meanwhile', async () => Promise.reject(new NoOpenSessionError()),
      vi.fn(async () => Promise.reject({ status: 409, code: 'CONFLICT', message: 'This terminal already has an open session', cause: null })),
      'Opening float set to $80.00', false],
  ] as const)('sets the float here and says so when %s', async (_case, find, openSession, message, warning) => {
    expect(await recordCashMovement('float', '80', '', { findSession: find, openSession })).toMatchObject({ message, warning });
    expect(drawer().openingFloat).toBe(80);
  });

  it.each([
    ['paid_out', 'Paid out'],
    ['paid_in', 'Paid in'],
  ] as const)('records %s with its message', async (action, message) => {
    expect((await recordCashMovement(action, '12.345', 'Window cleaner', { findSession, send: vi.fn() })).message).toBe(message);
    expect(drawer().movements[0]).toMatchObject({ type: action, amount: 12.35, reason: 'Window cleaner' });
  });

  it.each([
    ['drop', '0', 'r', 'Enter a valid amount greater than zero.'],
    ['float', '', '', 'Enter a valid amount greater than zero.'],
    ['drop', 'ten', 'r', 'Enter a valid amount greater than zero.'],
    ['drop', '0.004', 'r', 'Enter a valid amount greater than zero.'],
    ['paid_out', '5', '   ', 'Enter a reason for this cash movement.'],
  ] as const)('refuses %s %j %j and changes nothing', async (action, amount, reason, message) => {
    const send = vi.fn();
    await expect(recordCashMovement(action, amount, reason, { findSession, send })).rejects.toThrow(message);
    expect(drawer().movements).toEqual([]);
    expect(send).not.toHaveBeenCalled();
  });

  it('refuses without a terminal or an operator before the drawer changes', async () => {
    for (const setUp of [
      () => useTerminalContextStore.setState({ locationId: null, terminalId: null }),
      () => useEmployeeSessionStore.setState({ employee: null, isActive: false }),
    ]) {
      reset();
      setUp();
      await expect(recordCashMovement('drop', '5', 'Safe', { findSession, send: vi.fn() })).rejects.toThrow(
        'Select a terminal and sign in before recording cash movements.',
      );
      expect(drawer().movements).toEqual([]);
    }
  });

  it('queues a movement when the session cannot be read for want of a connection, with session 0, and says so', async () => {
    const send = vi.fn();
    const outcome = await recordCashMovement('drop', '20', 'Safe', { findSession: () => Promise.reject(offline), send });
    expect(outcome).toEqual({ message: `Cash drop recorded${OFFLINE_SUFFIX}`, amount: 20, queued: true });
    expect(outcome.message.endsWith('. Saved offline and will sync when connection returns.')).toBe(true);
    expect(send).not.toHaveBeenCalled();
    expect(queue()).toHaveLength(1);
    expect(queue()[0]).toMatchObject({ action: 'drop', status: 'pending', payload: { terminal_id: 3, session_id: 0, amount: 20, reason: 'Safe', employee_id: 201 } });
    expect(drawer().movements).toHaveLength(1);
  });

  it('queues a movement the server failed to take with the session it read', async () => {
    const send = vi.fn().mockRejectedValue({ ...offline, status: 503, code: 'SERVER_ERROR' });
    expect((await recordCashMovement('paid_in', '5', 'Change', { findSession, send })).queued).toBe(true);
    expect(queue()[0]?.payload.session_id).toBe(7);
  });

  it.each([
    ['no open session of this terminal', () => Promise.reject(new NoOpenSessionError()), async () => ({}), 'Open a register session on this terminal first.'],
    ['a refusal', findSession, () => Promise.reject({ status: 409, code: 'CONFLICT', message: 'Cash can only move during an open session', cause: null }),
      'Cash can only move during an open session'],
  ])('refuses a movement with %s: nothing in the drawer or the queue', async (_name, find, send, message) => {
    await expect(recordCashMovement('drop', '20', 'Safe', { findSession: find, send })).rejects.toThrow(message);
    expect(queue()).toEqual([]);
    expect(drawer().movements).toEqual([]);
  });
});
