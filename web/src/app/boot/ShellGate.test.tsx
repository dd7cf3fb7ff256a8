import { act, render, screen } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import i18next from 'i18next';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { initTranslations } from '@/app/i18n/i18n';
import { useCartStore } from '@/stores/cart/cartStore';
import { useEmployeeSessionStore, type Employee } from '@/stores/employeeSession';
import { useServerConfigStore } from '@/stores/serverConfig';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { useUserStore } from '@/stores/user';
import { eventually } from '@/test/eventually';
import { pageNavigation } from '@/api/unauthorized';
import { FIRST_SCREEN_WAIT_MS } from './afterFirstScreen';
import { resetBootGuardsForTests } from './bootEffects';
import { resetSignInHandOffForTests, signInProbe } from './signInHandOff';
import { ShellGate } from './ShellGate';

vi.mock('../server-choice/ServerChoiceScreen', () => ({ ServerChoiceScreen: () => <p>server choice</p> }));
vi.mock('@/session/SetupWizard', () => ({
  SetupWizard: ({ onComplete }: { onComplete: (l: number, t: number) => void }) => (
    <button type="button" onClick={() => onComplete(3, 9)}>setup wizard</button>
  ),
}));
vi.mock('../routes/AppRoutes', () => ({ AppRoutes: () => <p>app routes</p> }));
const cookie = vi.hoisted(() => ({ token: 'a.b.c' as string | null }));
const roster = vi.hoisted(() => ({ settled: Promise.resolve() }));
vi.mock('@/session/rosterRequest', () => ({ earlyRosterSettled: () => roster.settled }));
vi.mock('./accountRestore', () => ({ gateTokenCookie: () => cookie.token }));
// Work kept for after the first screen runs in a task of its own, as where the browser has idle
// callbacks; the frame that an engine without them waits for is its own file's concern.
vi.mock('@/lib/whenIdle', () => ({
  whenIdle: (run: () => void) => {
    const timer = setTimeout(run, 0);
    return () => clearTimeout(timer);
  },
}));
vi.mock('@/api/unauthorized', () => ({ pageNavigation: { assign: vi.fn() } }));
vi.mock('@/api', () => ({
  posApi: { getPOSSettings: () => Promise.resolve({ ok: false, error: { code: 'NETWORK_ERROR' } }) },
  unwrapResult: (p: Promise<{ ok: boolean; error?: unknown }>) => p.then((r) => (r.ok ? r : Promise.reject(r.error))),
}));
vi.mock('@/stores/user', async (original) => {
  const actual = await original<typeof import('@/stores/user')>();
  actual.useUserStore.setState({ getUserInfo: () => Promise.resolve() });
  return actual;
});

const employee = (id: string): Employee => ({
  id, posUserId: id, locationId: 3, name: 'Sam', role: 'cashier',
  capabilities: { canVoid: false, canRefund: false, canOpenDrawer: true, canApplyDiscount: false, maxDiscountPct: 0 },
});

function Where() {
  return <output>{useLocation().pathname}</output>;
}

function renderGate() {
  return render(<MemoryRouter><div data-testid="gate"><ShellGate /></div></MemoryRouter>);
}

/** The PIN view: the page root draws it beside the gate, which draws nothing then. */
const onPinView = () => expect(screen.getByTestId('gate')).toBeEmptyDOMElement();

beforeAll(() => {
  initTranslations(i18next.createInstance());
});

beforeEach(() => {
  cookie.token = 'a.b.c';
  roster.settled = Promise.resolve();
  useUserStore.setState({ token: null });
  localStorage.clear();
  resetBootGuardsForTests();
  resetSignInHandOffForTests();
  vi.spyOn(signInProbe, 'answers').mockResolvedValue(true);
  useServerConfigStore.setState({ configured: false });
  useTerminalContextStore.getState().clearTerminalContext();
  useEmployeeSessionStore.getState().endSession();
});
afterEach(() => vi.restoreAllMocks());

describe('ShellGate', () => {
  it('shows the four views in order of need, following the stores without a reload', async () => {
    renderGate();
    expect(await screen.findByText('server choice')).toBeInTheDocument();
    act(() => useServerConfigStore.setState({ configured: true }));
    const wizard = await screen.findByRole('button', { name: 'setup wizard' });
    act(() => wizard.click());
    expect(useTerminalContextStore.getState()).toMatchObject({ locationId: 3, terminalId: 9 });
    onPinView();
    act(() => useEmployeeSessionStore.setState({ employee: employee('42'), isActive: true }));
    expect(await screen.findByText('app routes')).toBeInTheDocument();
    expect(useCartStore.getState()).toMatchObject({ branchId: 3, terminalId: 9, employeeId: 42 });
  });

  it('ends the operator session when the stored employee id is no positive integer', () => {
    useServerConfigStore.setState({ configured: true });
    useTerminalContextStore.getState().setTerminalContext(3, 9);
    useEmployeeSessionStore.setState({ employee: employee('0'), isActive: true });
    renderGate();
    expect(useEmployeeSessionStore.getState().isActive).toBe(false);
    onPinView();
  });

  it("starts the next operator on the terminal, not on the previous operator's last screen", async () => {
    useServerConfigStore.setState({ configured: true });
    useTerminalContextStore.getState().setTerminalContext(3, 9);
    useEmployeeSessionStore.setState({ employee: employee('42'), isActive: true });
    render(<MemoryRouter initialEntries={['/settings']}><div data-testid="gate"><ShellGate /></div><Where /></MemoryRouter>);
    expect(await screen.findByText('app routes')).toBeInTheDocument();
    expect(screen.getByRole('status')).toHaveTextContent('/settings');
    act(() => useEmployeeSessionStore.getState().endSession());
    onPinView();
    act(() => useEmployeeSessionStore.setState({ employee: employee('43'), isActive: true }));
    expect(await screen.findByText('app routes')).toBeInTheDocument();
    expect(screen.getByRole('status')).toHaveTextContent(/^\/$/);
  });

  it('says what it is doing, and nothing below the server choice, while the page leaves for the sign-in page', () => {
    cookie.token = null;
    useServerConfigStore.setState({ configured: true });
    renderGate();
    expect(screen.getByRole('status')).toHaveTextContent(/^Opening the sign-in page for .+…$/);
    expect(screen.queryByRole('button', { name: 'setup wizard' })).toBeNull();
  });

  it('with a remembered token but no cookie waits for the account restore: no call, one hand-off', async () => {
    const { posApi } = await import('@/api');
    const settings = vi.spyOn(posApi, 'getPOSSettings');
    cookie.token = null;
    useUserStore.setState({ token: 'old.account.token' });
    useServerConfigStore.setState({ configured: true });
    useTerminalContextStore.getState().setTerminalContext(3, 9);
    renderGate();
    await eventually(() => expect(pageNavigation.assign).toHaveBeenCalledTimes(1));
    expect(screen.getByRole('status')).toHaveTextContent('Opening the sign-in page for');
    expect(settings).not.toHaveBeenCalled();
  });

  describe('the account lookup and the terminal settings leave after the first screen', () => {
    async function gateWithRosterOut() {
      const { posApi } = await import('@/api');
      const settings = vi.spyOn(posApi, 'getPOSSettings');
      const lookup = vi.fn(() => Promise.resolve());
      useUserStore.setState({ getUserInfo: lookup });
      useServerConfigStore.setState({ configured: true });
      useTerminalContextStore.getState().setTerminalContext(3, 9);
      renderGate();
      await act(async () => {});
      onPinView();
      return { reads: () => [lookup.mock.calls.length, settings.mock.calls.length] };
    }

    it('once the roster asked for at start-up has its reply', async () => {
      let arrive = () => {};
      roster.settled = new Promise<void>((done) => {
        arrive = done;
      });
      const { reads } = await gateWithRosterOut();
      expect(reads()).toEqual([0, 0]);
      arrive();
      await eventually(() => expect(reads()).toEqual([1, 1]));
      // The token itself was taken at once.
      expect(useUserStore.getState().token).toBe('a.b.c');
    });

    it('when the roster has no reply in time', async () => {
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
      try {
        roster.settled = new Promise<void>(() => {});
        const { reads } = await gateWithRosterOut();
        await act(async () => vi.advanceTimersByTime(FIRST_SCREEN_WAIT_MS - 1));
        expect(reads()).toEqual([0, 0]);
        await act(async () => vi.advanceTimersByTime(1));
        await act(async () => vi.advanceTimersByTime(0));
        expect(reads()).toEqual([1, 1]);
      } finally {
        vi.useRealTimers();
      }
    });
  });
});
