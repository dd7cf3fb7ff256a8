import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useEmployeeSessionStore, type Employee } from '@/stores/employeeSession';
import { useCashMovementQueueStore } from '@/stores/queues/cashMovementQueue';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { OFFLINE_SUFFIX, recordCashMovement } from './recordCashMovement';

const operator = { id: '201', posUserId: '201', locationId: 1, name: 'Maya', role: 'manager' } as Employee;
const drawer = () => useCashDrawerStore.getState();
const queue = () => useCashMovementQueueStore.getState().queue;

function reset() {
  useCashDrawerStore.setState({ openingFloat: 0, opened: false, movements: [] });
  useCashMovementQueueStore.setState({ queue: [] });
  useTerminalContextStore.setState({ locationId: 1, terminalId: 3 });
  useEmployeeSessionStore.setState({ employee: operator, isActive: true });
}
beforeEach(reset);
afterEach(reset);

describe('recordCashMovement', () => {
  it('sets a float without a reason or a server call, emptying the movements', async () => {
    drawer().cashDrop(5, 'old');
    const send = vi.fn();
    expect(await recordCashMovement('float', '200', '', { send })).toEqual({ message: 'Opening float set to $200.00', amount: 200, queued: false });
    expect(send).not.toHaveBeenCalled();
    expect(drawer().movements).toEqual([]);
    expect(drawer().opened).toBe(true);

    expect((await recordCashMovement('drop', '50', ' Safe ', { send })).message).toBe('Cash drop recorded');
    expect(drawer().expectedCash()).toBe(150);
    expect(send).toHaveBeenCalledWith('drop', { branch_id: 1, terminal_id: 3, session_id: 0, employee_id: 201, amount: 50, reason: 'Safe' });
  });

  it.each([
    ['paid_out', 'Paid out'],
    ['paid_in', 'Paid in'],
  ] as const)('records %s with its message', async (action, message) => {
    expect((await recordCashMovement(action, '12.345', 'Window cleaner', { send: vi.fn() })).message).toBe(message);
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
    await expect(recordCashMovement(action, amount, reason, { send })).rejects.toThrow(message);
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
      await expect(recordCashMovement('drop', '5', 'Safe', { send: vi.fn() })).rejects.toThrow(
        'Select a terminal and sign in before recording cash movements.',
      );
      expect(drawer().movements).toEqual([]);
    }
  });

  it('queues a movement the server did not take, with session 0, and says so', async () => {
    const send = vi.fn().mockRejectedValue(new Error('No open register session found.'));
    const outcome = await recordCashMovement('drop', '20', 'Safe', { send });
    expect(outcome).toEqual({ message: `Cash drop recorded${OFFLINE_SUFFIX}`, amount: 20, queued: true });
    expect(outcome.message.endsWith('. Saved offline and will sync when connection returns.')).toBe(true);
    expect(queue()).toHaveLength(1);
    expect(queue()[0]).toMatchObject({ action: 'drop', status: 'pending', payload: { session_id: 0, amount: 20, reason: 'Safe', employee_id: 201 } });
    expect(drawer().movements).toHaveLength(1);
  });
});
