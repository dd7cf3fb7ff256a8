import { act, fireEvent, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { posApi } from '@/api/posApi';
import { eventually } from '@/test/eventually';
import { failed, ok, renderAt, signIn } from '@/test/renderScreen';
import { useTerminalContextStore } from '@/stores/terminalContext';
import StaffScreen from '../index';
import { SHORT_PIN } from '../staffWorkflow';

vi.mock('@/api/posApi', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/api/posApi')>()),
  posApi: { getPOSUsers: vi.fn(), updatePOSUser: vi.fn(), deactivatePOSUser: vi.fn() },
}));
vi.mock('@/components/frame/ScreenLayout', async () => import('@/test/screenLayoutMock'));
vi.mock('sonner', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
const api = vi.mocked(posApi);

const USERS = [
  { id: 201, name: 'Maya Okafor', role: 'manager', isActive: true, maxDiscountPct: 100, canVoid: true, canRefund: true, canOpenDrawer: true, canApplyDiscount: true },
  { id: 202, name: 'sam Rivera', role: 'owner', isActive: true, maxDiscountPct: 10, canVoid: false, canRefund: false, canOpenDrawer: true, canApplyDiscount: true },
  { id: 203, name: 'Jordan Lee', role: 'cashier', isActive: false },
  { id: 204, name: ' ' },
];

/** Renders the screen and waits until its list has answered. */
async function show() {
  renderAt('/staff', '/staff', <StaffScreen />);
  await eventually(() => expect(screen.queryByRole('status', { name: 'Loading staff' })).toBeNull());
}
const editor = () => within(screen.getByRole('dialog'));
async function press(name: string) {
  fireEvent.click(editor().getByRole('button', { name }));
  await act(async () => {});
}

beforeEach(() => {
  localStorage.clear();
  signIn('manager');
  useTerminalContextStore.setState({ locationId: 3, terminalId: 1 });
  for (const fn of Object.values(api)) fn.mockReset();
  api.getPOSUsers.mockImplementation(() => ok({ users: USERS }));
  api.updatePOSUser.mockImplementation(() => ok({}));
  api.deactivatePOSUser.mockImplementation(() => ok({}));
});

describe('the staff screen', () => {
  it('is for managers only', async () => {
    signIn('cashier');
    await show();
    expect(screen.getByText("You don't have permission to manage staff. A manager or store manager must sign in.")).toBeInTheDocument();
    expect(api.getPOSUsers).not.toHaveBeenCalled();
  });

  it('lists the location\'s operators with their initial, role and state', async () => {
    await show();
    expect(screen.getByText('Manage PINs and permissions for this location')).toBeInTheDocument();
    expect(api.getPOSUsers).toHaveBeenCalledWith(3);
    const rows = screen.getAllByRole('listitem');
    expect(rows.map((r) => r.textContent)).toEqual(['MMaya OkaforManager', 'Ssam RiveraCashier', 'JJordan Lee(inactive)Cashier']);
    expect(within(rows[0]!).getByLabelText('Manager')).toBeInTheDocument();
  });

  it('shows the current location\'s list when the one before answers late', async () => {
    const answers = new Map<unknown, (reply: { ok: true; data: unknown }) => void>();
    api.getPOSUsers.mockImplementation((locationId) => new Promise((resolve) => answers.set(locationId, resolve)));
    renderAt('/staff', '/staff', <StaffScreen />);
    await eventually(() => expect(answers.has(3)).toBe(true));
    act(() => useTerminalContextStore.setState({ locationId: 4 }));
    await eventually(() => expect(answers.has(4)).toBe(true));
    await act(async () => answers.get(4)!({ ok: true, data: { users: [USERS[0]] } }));
    expect(await screen.findByText('Maya Okafor')).toBeInTheDocument();
    await act(async () => answers.get(3)!({ ok: true, data: { users: [USERS[2]] } }));
    expect(screen.getAllByRole('listitem').map((r) => r.textContent)).toEqual(['MMaya OkaforManager']);
  });

  it.each([
    ['an empty list', () => ok([]), 'No staff have signed in at this location yet. Assign team members to this location in the dashboard; they set their PIN on first sign-in.'],
  ])('says so for %s', async (_what, reply, text) => {
    api.getPOSUsers.mockImplementation(reply);
    await show();
    expect(screen.getByText(text)).toBeInTheDocument();
  });

  it('reports a failed load', async () => {
    api.getPOSUsers.mockImplementation(() => failed());
    await show();
    await eventually(() => expect(toast.error).toHaveBeenCalledWith('Failed to load staff'));
  });

  it('edits role, rights, limit and PIN, saves and loads the list again', async () => {
    await show();
    fireEvent.click(screen.getByRole('button', { name: /sam Rivera/ }));
    expect(editor().getByText('Role and permissions at this location')).toBeInTheDocument();
    expect(editor().getAllByRole('option').map((o) => o.textContent)).toEqual(['Manager', 'Cashier', 'Server', 'Bartender', 'Kitchen']);
    expect(editor().getAllByRole('switch').map((s) => s.textContent)).toEqual(['Void ordersOff', 'Issue refundsOff', 'Apply discountsOn', 'Open drawerOn']);
    fireEvent.change(editor().getByRole('combobox', { name: 'Role' }), { target: { value: 'bartender' } });
    fireEvent.click(editor().getByRole('switch', { name: /Issue refunds/ }));
    fireEvent.click(editor().getByRole('switch', { name: /Open drawer/ }));
    fireEvent.change(editor().getByRole('spinbutton', { name: 'Max discount %' }), { target: { value: 'x' } });
    const pin = editor().getByPlaceholderText('Leave blank to keep current');
    expect(pin).toHaveAttribute('type', 'password');
    fireEvent.change(pin, { target: { value: 'abcd' } });
    expect(pin).toHaveValue('');
    fireEvent.change(pin, { target: { value: '123456' } });
    expect(pin).toHaveValue('1234');
    await press('Save');
    expect(api.updatePOSUser).toHaveBeenCalledWith({
      id: 202, name: 'sam Rivera', role: 'bartender', is_active: true, max_discount_pct: 0,
      can_void: false, can_refund: true, can_open_drawer: false, can_apply_discount: true, pin: '1234',
    });
    await eventually(() => expect(toast.success).toHaveBeenCalledWith('Saved — PIN reset'));
    await eventually(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    await eventually(() => expect(api.getPOSUsers).toHaveBeenCalledTimes(2));
  });

  it('saves without a PIN, refuses a short one, and reports a failed save', async () => {
    await show();
    fireEvent.click(screen.getByRole('button', { name: /Maya Okafor/ }));
    await press('Save');
    expect(api.updatePOSUser.mock.calls[0]![0]).not.toHaveProperty('pin');
    await eventually(() => expect(toast.success).toHaveBeenCalledWith('Staff member updated'));

    fireEvent.click(screen.getByRole('button', { name: /Maya Okafor/ }));
    fireEvent.change(editor().getByPlaceholderText('Leave blank to keep current'), { target: { value: '12' } });
    await press('Save');
    await eventually(() => expect(toast.error).toHaveBeenCalledWith(SHORT_PIN));
    expect(api.updatePOSUser).toHaveBeenCalledTimes(1);

    api.updatePOSUser.mockImplementation(() => failed(422));
    fireEvent.change(editor().getByPlaceholderText('Leave blank to keep current'), { target: { value: '' } });
    await press('Save');
    await eventually(() => expect(toast.error).toHaveBeenLastCalledWith('Could not save changes'));
    expect(screen.getByRole('dialog')).toBeInTheDocument();
  });

  it('shows "Saving…" while saving', async () => {
    let answer!: (value: { ok: true; data: unknown }) => void;
    api.updatePOSUser.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    await show();
    fireEvent.click(screen.getByRole('button', { name: /Maya Okafor/ }));
    await press('Save');
    expect(await editor().findByRole('button', { name: 'Saving…' })).toBeDisabled();
    await act(async () => answer({ ok: true, data: {} }));
  });

  it('deactivates at once, and reports a failure', async () => {
    await show();
    fireEvent.click(screen.getByRole('button', { name: /Jordan Lee/ }));
    await press('Deactivate');
    expect(api.deactivatePOSUser).toHaveBeenCalledWith(203);
    await eventually(() => expect(toast.success).toHaveBeenCalledWith('Jordan Lee deactivated'));
    api.deactivatePOSUser.mockImplementation(() => failed());
    fireEvent.click(screen.getByRole('button', { name: /Jordan Lee/ }));
    await press('Deactivate');
    await eventually(() => expect(toast.error).toHaveBeenCalledWith('Could not deactivate'));
  });

  it('closes the editor without saving from the backdrop and from Cancel', async () => {
    await show();
    fireEvent.click(screen.getByRole('button', { name: /Maya Okafor/ }));
    fireEvent.click(screen.getByRole('dialog').parentElement!);
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: /Maya Okafor/ }));
    fireEvent.click(editor().getByRole('switch', { name: /Void orders/ }));
    await press('Cancel');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    expect(api.updatePOSUser).not.toHaveBeenCalled();
  });
});
