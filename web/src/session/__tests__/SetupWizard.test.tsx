import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from '@/components/toast';
import { serverCalls } from '@/stores/serverCalls';
import { useUserStore } from '@/stores/user';
import { LOCATION_NEEDS_CONNECTION, SetupWizard, TERMINAL_NEEDS_CONNECTION } from '../SetupWizard';

vi.mock('@/stores/serverCalls', () => ({
  serverCalls: { getMyLocations: vi.fn(), getBranches: vi.fn(), getTerminals: vi.fn(), createBranch: vi.fn(), createTerminal: vi.fn() },
}));
vi.mock('@/components/toast', () => ({ toast: { error: vi.fn() } }));
const calls = vi.mocked(serverCalls);
const offline = { status: 0, code: 'NETWORK_ERROR', message: 'Offline and no local copy exists yet.', cause: null };

async function start(role: string, mine: unknown, branches: unknown, terminals: unknown = { terminals: [] }) {
  useUserStore.setState({ role });
  const settle = (value: unknown) => (value === offline ? Promise.reject(offline) : Promise.resolve(value));
  calls.getMyLocations.mockImplementation(() => settle(mine));
  calls.getBranches.mockImplementation(() => settle(branches));
  calls.getTerminals.mockImplementation(() => settle(terminals));
  const onComplete = vi.fn();
  render(<SetupWizard onComplete={onComplete} />);
  await act(async () => {});
  return onComplete;
}
const type = (label: string, value: string) => fireEvent.change(screen.getByRole('textbox', { name: label }), { target: { value } });
const click = (name: string | RegExp) => fireEvent.click(screen.getByRole('button', { name }));

beforeEach(() => {
  localStorage.clear();
  for (const fn of Object.values(calls)) fn.mockReset();
  vi.mocked(toast.error).mockReset();
});

describe('SetupWizard', () => {
  it('opens the terminal step of a single location with "Register 1" ready', async () => {
    const onComplete = await start('cashier', [{ id: 4, name: 'Downtown' }], { locations: [{ id: 4, name: 'Downtown copy' }] },
      { terminals: [{ id: 1, name: 'Elsewhere', branchId: 5 }] });
    expect(screen.getByText('Select terminal at Downtown')).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Register this terminal' })).toBeInTheDocument();
    expect(screen.getByRole('textbox', { name: 'Terminal name' })).toHaveValue('Register 1');
    expect(screen.queryByRole('button', { name: '← Back to locations' })).not.toBeInTheDocument();
    calls.createTerminal.mockResolvedValue({ terminal: { id: 31 } });
    click('Add');
    await act(async () => {});
    expect(calls.createTerminal).toHaveBeenCalledWith({ branch_id: 4, name: 'Register 1', type: 'pos' });
    expect(onComplete).toHaveBeenCalledWith(4, 31);
  });

  it('completes with a listed terminal, inactive ones included', async () => {
    const onComplete = await start('cashier', offline, [{ id: 4, name: 'A' }, { id: 6, name: 'B', address: '1 Main St' }],
      [{ id: 8, name: 'Bar', branchId: 6, isActive: false, type: 'kiosk' }]);
    expect(screen.getByText('Select your location')).toBeInTheDocument();
    click(/B\s*1 Main St/);
    await act(async () => {});
    expect(screen.getByRole('heading', { name: 'Register new terminal' })).toBeInTheDocument();
    click(/Bar\s*kiosk terminal/);
    expect(onComplete).toHaveBeenCalledWith(6, 8);
  });

  it('tells a cashier without a location to ask the owner', async () => {
    await start('cashier', [], []);
    expect(screen.getByText('No locations assigned yet')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Add location/ })).not.toBeInTheDocument();
  });

  it('shows the load error when both lists fail', async () => {
    await start('owner', offline, offline);
    expect(screen.getByRole('alert')).toHaveTextContent('Unable to load locations. Check your connection and try again.');
  });

  it('lets an owner create the first location, then register the terminal', async () => {
    const onComplete = await start('owner', [], []);
    expect(screen.getByText("Welcome! Let's set up your first location")).toBeInTheDocument();
    const create = screen.getByRole('button', { name: 'Create location' });
    expect(create).toBeDisabled();
    type('Location name', '  Corner Cafe ');
    calls.createBranch.mockResolvedValue({ data: { locationId: 12 } });
    click('Create location');
    await act(async () => {});
    expect(calls.createBranch).toHaveBeenCalledWith({ name: 'Corner Cafe', address: '', phone: '', is_active: true });
    expect(screen.getByText('Select terminal at Corner Cafe')).toBeInTheDocument();
    calls.createTerminal.mockResolvedValue({ id: 3 });
    click('Add');
    await act(async () => {});
    expect(onComplete).toHaveBeenCalledWith(12, 3);
  });

  it.each([
    [{ id: 1700000000123, offline: true, pendingSync: true }, LOCATION_NEEDS_CONNECTION],
    [{ ok: true }, 'Location creation did not return a valid location ID.'],
  ])('keeps the form when the create answers %j', async (reply, text) => {
    await start('admin', [], []);
    type('Location name', 'Cafe');
    calls.createBranch.mockResolvedValue(reply);
    click('Create location');
    await act(async () => {});
    expect(toast.error).toHaveBeenCalledWith(text);
    expect(screen.getByRole('textbox', { name: 'Location name' })).toHaveValue('Cafe');
  });

  it('says a connection is needed when a create gets no answer', async () => {
    await start('owner', [{ id: 4, name: 'Downtown' }], []);
    calls.createTerminal.mockRejectedValue({ status: 0, code: 'NETWORK_ERROR', message: 'Unable to reach the server. Check your connection.', cause: null });
    click('Add');
    await act(async () => {});
    expect(toast.error).toHaveBeenCalledWith(TERMINAL_NEEDS_CONNECTION);
  });

  it('never keeps a queued terminal registration', async () => {
    const onComplete = await start('owner', [{ id: 4, name: 'Downtown' }], []);
    calls.createTerminal.mockResolvedValue({ id: 1700000000456, offline: true, pendingSync: true });
    click('Add');
    await act(async () => {});
    expect(toast.error).toHaveBeenCalledWith(TERMINAL_NEEDS_CONNECTION);
    expect(onComplete).not.toHaveBeenCalled();
    calls.createTerminal.mockRejectedValue({ status: 422, code: 'VALIDATION', message: 'x', cause: null });
    click('Add');
    await act(async () => {});
    expect(toast.error).toHaveBeenLastCalledWith('Failed to register terminal');
  });

  it('offers a retry notice when terminals fail to load', async () => {
    await start('owner', [{ id: 4, name: 'Downtown' }], [], offline);
    expect(screen.getByText('Unable to load terminals. You can retry or register a new terminal.')).toBeInTheDocument();
  });
});
