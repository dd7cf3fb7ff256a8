import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from '@/components/toast';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { serverCalls } from '@/stores/serverCalls';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { PinLogin, REVEAL_MS, SHAKE_MS } from '../PinLogin';
import { requestRosterEarly } from '../rosterRequest';

vi.mock('@/stores/serverCalls', () => ({
  serverCalls: { getLocationRoster: vi.fn(), verifyPIN: vi.fn(), setPIN: vi.fn() },
}));
vi.mock('@/components/toast', () => ({ toast: { error: vi.fn() } }));
const calls = vi.mocked(serverCalls);

const ROSTER = [
  { userId: '12', name: '  Front Desk  ', hasPin: true, posRole: '' },
  { userId: 13, name: 'Mia Lee', hasPin: false, isManager: true, posRole: 'manager' },
];

async function renderRoster(roster: unknown = ROSTER) {
  calls.getLocationRoster.mockResolvedValue(roster);
  render(<PinLogin />);
  await act(async () => {});
}
const tap = (name: string | RegExp) => fireEvent.click(screen.getByRole('button', { name }));
const typeDigits = (digits: string) => { for (const d of digits) tap(d); };
const boxes = () => screen.getByTestId('pin-boxes');

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  useTerminalContextStore.getState().setTerminalContext(3, 9);
  useEmployeeSessionStore.getState().endSession();
  for (const fn of Object.values(calls)) fn.mockReset();
  vi.mocked(toast.error).mockReset();
});
afterEach(() => vi.useRealTimers());

describe('roster step', () => {
  it('shows a tile per entry', async () => {
    await renderRoster();
    expect(calls.getLocationRoster).toHaveBeenCalledWith(3);
    expect(screen.getByRole('heading', { name: "Who's working?" })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Front Desk, staff' })).toHaveTextContent(/^FFront Desk/);
    expect(screen.getByRole('button', { name: 'Mia Lee, Manager, Set up PIN' })).toBeInTheDocument();
  });

  it('draws the names of an early reply that came before it mounted in its first render, asking nothing more', async () => {
    calls.getLocationRoster.mockResolvedValue(ROSTER);
    requestRosterEarly(3);
    await act(async () => {});
    render(<PinLogin />);
    expect(screen.getByRole('button', { name: 'Front Desk, staff' })).toBeInTheDocument();
    await act(async () => {});
    expect(calls.getLocationRoster).toHaveBeenCalledTimes(1);
    // A later screen asks afresh.
    cleanup();
    await renderRoster();
    expect(calls.getLocationRoster).toHaveBeenCalledTimes(2);
  });

  it('offers a retry after a failed load', async () => {
    calls.getLocationRoster.mockRejectedValueOnce({ status: 0, code: 'NETWORK_ERROR', message: 'x', cause: null });
    await renderRoster();
    expect(screen.getByRole('alert')).toHaveTextContent('Unable to load the staff list. Check your connection and try again.');
    tap('Retry');
    await act(async () => {});
    expect(screen.getByRole('button', { name: /Front Desk/ })).toBeInTheDocument();
  });

  it('explains an empty roster', async () => {
    await renderRoster({ roster: [{ userId: 0, name: 'x' }] });
    expect(screen.getByText('No staff assigned to this location yet.')).toBeInTheDocument();
  });
});

describe('enter step', () => {
  it('submits once at the fourth digit and ignores a fifth', async () => {
    let resolve: (v: unknown) => void = () => {};
    calls.verifyPIN.mockImplementation(() => new Promise((r) => { resolve = r; }));
    await renderRoster();
    tap('Front Desk, staff');
    expect(screen.getByRole('heading', { name: 'Hi Front' })).toBeInTheDocument();
    typeDigits('123');
    expect(calls.verifyPIN).not.toHaveBeenCalled();
    expect(boxes()).toHaveTextContent('•••');
    tap('4');
    expect(calls.verifyPIN).toHaveBeenCalledTimes(1);
    expect(calls.verifyPIN).toHaveBeenCalledWith(3, 12, '1234');
    expect(screen.getByRole('heading', { name: 'Verifying PIN' })).toBeInTheDocument();
    expect(screen.getByRole('status', { name: 'Checking your PIN' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Back' })).toBeDisabled();
    fireEvent.keyDown(window, { key: '5' });
    await act(async () => resolve({ userId: 12, name: 'Front Desk' }));
    expect(calls.verifyPIN).toHaveBeenCalledTimes(1);
    expect(useEmployeeSessionStore.getState().employee?.id).toBe('12');
  });

  it('a refused PIN shakes for half a second, clears the PIN and shows the error', async () => {
    calls.verifyPIN.mockRejectedValue({ status: 403, code: 'FORBIDDEN', message: 'Invalid PIN', cause: null });
    await renderRoster();
    tap('Front Desk, staff');
    typeDigits('1234');
    await act(async () => {});
    expect(boxes()).toHaveClass('signin-pin--shake', 'signin-pin--error');
    expect(boxes()).toHaveTextContent('');
    expect(screen.getByText('Incorrect PIN')).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(SHAKE_MS));
    expect(boxes()).not.toHaveClass('signin-pin--shake');
    tap('1');
    expect(screen.queryByText('Incorrect PIN')).not.toBeInTheDocument();
  });

  it('a lost connection says so instead of "Incorrect PIN"', async () => {
    calls.verifyPIN.mockRejectedValue({ status: 0, code: 'NETWORK_ERROR', message: 'x', cause: null });
    await renderRoster();
    tap('Front Desk, staff');
    typeDigits('1234');
    await act(async () => {});
    expect(screen.getByText('Unable to reach the server. Check your connection and try again.')).toBeInTheDocument();
  });

  it('takes the keyboard and goes back on Escape', async () => {
    calls.verifyPIN.mockResolvedValue({ userId: 12, name: 'Front Desk' });
    await renderRoster();
    tap('Front Desk, staff');
    fireEvent.keyDown(window, { key: '7' });
    fireEvent.keyDown(window, { key: '8' });
    fireEvent.keyDown(window, { key: 'Backspace' });
    expect(boxes()).toHaveTextContent(/^•$/);
    tap('Delete');
    expect(boxes()).toHaveTextContent('');
    fireEvent.keyDown(window, { key: 'Escape' });
    expect(screen.getByRole('heading', { name: "Who's working?" })).toBeInTheDocument();
  });
});

describe('setup step', () => {
  async function openSetup() {
    await renderRoster();
    tap('Mia Lee, Manager, Set up PIN');
    expect(screen.getByRole('heading', { name: 'Create your PIN' })).toBeInTheDocument();
  }

  it('shows each digit in clear for 900 ms', async () => {
    await openSetup();
    typeDigits('12');
    expect(boxes()).toHaveTextContent('12');
    act(() => vi.advanceTimersByTime(REVEAL_MS - 1));
    expect(boxes()).toHaveTextContent('12');
    act(() => vi.advanceTimersByTime(1));
    expect(boxes()).toHaveTextContent('••');
  });

  it('a different confirmation clears only the confirmation', async () => {
    await openSetup();
    typeDigits('1234');
    expect(screen.getByRole('heading', { name: 'Confirm your PIN' })).toBeInTheDocument();
    typeDigits('1235');
    expect(toast.error).toHaveBeenCalledWith('PINs do not match');
    expect(boxes()).toHaveClass('signin-pin--shake');
    expect(boxes()).toHaveTextContent('');
    expect(screen.getByRole('heading', { name: 'Confirm your PIN' })).toBeInTheDocument();
    expect(calls.setPIN).not.toHaveBeenCalled();
  });

  it('sets the PIN and signs in with it', async () => {
    calls.setPIN.mockResolvedValue({});
    calls.verifyPIN.mockResolvedValue({ userId: 13, name: 'Mia Lee', role: 'manager' });
    await openSetup();
    typeDigits('4321');
    typeDigits('4321');
    expect(screen.getByRole('heading', { name: 'Setting up PIN' })).toBeInTheDocument();
    await act(async () => {});
    expect(calls.setPIN).toHaveBeenCalledWith({ userId: 13, locationId: 3, name: 'Mia Lee', pin: '4321' });
    expect(calls.verifyPIN).toHaveBeenCalledWith(3, 13, '4321');
    expect(useEmployeeSessionStore.getState().employee?.role).toBe('manager');
    await act(async () => {});
    expect(calls.setPIN).toHaveBeenCalledTimes(1);
    expect(calls.verifyPIN).toHaveBeenCalledTimes(1);
  });

  it.each([
    [new Error('PIN already used'), 'PIN already used'],
    [{ status: 422, code: 'VALIDATION', message: 'bad', cause: null }, 'Could not set PIN'],
  ])('a failed set-up toasts and starts over (%#)', async (failure, text) => {
    calls.setPIN.mockRejectedValue(failure);
    await openSetup();
    typeDigits('4321');
    typeDigits('4321');
    await act(async () => {});
    expect(toast.error).toHaveBeenCalledWith(text);
    expect(screen.getByRole('heading', { name: 'Create your PIN' })).toBeInTheDocument();
    expect(boxes()).toHaveTextContent('');
  });
});
