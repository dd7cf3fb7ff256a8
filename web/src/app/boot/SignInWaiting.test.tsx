import { act, fireEvent, render, screen } from '@testing-library/react';
import i18next from 'i18next';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { pageNavigation } from '@/api/unauthorized';
import { initTranslations } from '@/app/i18n/i18n';
import { useServerConfigStore } from '@/stores/serverConfig';
import { useUserStore } from '@/stores/user';
import { resetBootGuardsForTests } from './bootEffects';
import { ShellGate } from './ShellGate';
import { resetSignInHandOffForTests, SIGN_IN_LEAVE_MS, signInProbe } from './signInHandOff';

const cookie = vi.hoisted(() => ({ token: null as string | null }));
vi.mock('./accountRestore', () => ({ gateTokenCookie: () => cookie.token }));
vi.mock('@/session/SetupWizard', () => ({ SetupWizard: () => <p>setup wizard</p> }));
vi.mock('@/api', () => ({
  posApi: { getPOSSettings: () => new Promise(() => {}) },
  unwrapResult: (p: Promise<unknown>) => p,
}));
vi.mock('@/stores/user', async (original) => {
  const actual = await original<typeof import('@/stores/user')>();
  actual.useUserStore.setState({ getUserInfo: () => Promise.resolve() });
  return actual;
});

const SERVER = 'http://10.0.0.5:8080';
const SIGN_IN = 'http://10.0.0.5:8080/signin?redirect=pos';

beforeAll(() => {
  initTranslations(i18next.createInstance());
});

let assign: ReturnType<typeof vi.fn>;
let answers: (value: boolean) => void;

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
  localStorage.clear();
  sessionStorage.clear();
  cookie.token = null;
  resetBootGuardsForTests();
  resetSignInHandOffForTests();
  useUserStore.setState({ token: null });
  assign = vi.fn();
  vi.spyOn(pageNavigation, 'assign').mockImplementation(assign);
  // The sign-in page's answer is given by each test.
  vi.spyOn(signInProbe, 'answers').mockImplementation(
    () => new Promise<boolean>((resolve) => {
      answers = resolve;
    }),
  );
  useServerConfigStore.setState({
    mode: 'self_host', customApiUrl: `${SERVER}/`, authUrl: `${SERVER}/signin`, uploadUrl: null, configured: true,
  });
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

function renderGate() {
  return render(<MemoryRouter><ShellGate /></MemoryRouter>);
}

async function answer(value: boolean) {
  await act(async () => {
    answers(value);
    await Promise.resolve();
  });
}

function expectFailure(heading: string) {
  const alert = screen.getByRole('alert');
  expect(alert).toHaveTextContent(heading);
  expect(alert).toHaveTextContent(`Sign-in address: ${SIGN_IN}`);
  expect(screen.getByRole('button', { name: 'Try again' })).toBeEnabled();
  expect(screen.getByRole('button', { name: 'Change the server' })).toBeEnabled();
}

describe('the sign-in waiting view', () => {
  it('says what it does, leaves once, and says so with both ways on when the window stays', async () => {
    renderGate();
    expect(screen.getByRole('status')).toHaveTextContent(`Opening the sign-in page for ${SERVER}…`);
    expect(signInProbe.answers).toHaveBeenCalledTimes(1);
    expect(signInProbe.answers).toHaveBeenCalledWith(SIGN_IN);
    await answer(true);
    expect(assign.mock.calls).toEqual([[SIGN_IN]]);
    act(() => vi.advanceTimersByTime(SIGN_IN_LEAVE_MS - 1));
    expect(screen.getByRole('status')).toHaveTextContent('Opening the sign-in page');
    act(() => vi.advanceTimersByTime(1));
    expectFailure(`The sign-in page for ${SERVER} did not open.`);

    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(screen.getByRole('status')).toHaveTextContent('Opening the sign-in page');
    await answer(true);
    expect(assign).toHaveBeenCalledTimes(2);
  });

  it('does not leave for a sign-in page that does not answer', async () => {
    renderGate();
    await answer(false);
    expectFailure(`The sign-in page for ${SERVER} could not be reached.`);
    expect(assign).not.toHaveBeenCalled();
  });

  it('back from the sign-in without an account, offers the ways on instead of leaving again', async () => {
    const first = renderGate();
    await answer(true);
    first.unmount();
    // The page comes back, as a reload, with no token.
    resetBootGuardsForTests();
    reloadPage();
    renderGate();
    expectFailure(`The sign-in for ${SERVER} did not finish.`);
    expect(signInProbe.answers).toHaveBeenCalledTimes(1);

    fireEvent.click(screen.getByRole('button', { name: 'Change the server' }));
    // The screen loads on demand; the clock is fake, so its import is awaited rather than polled for.
    await act(() => vi.dynamicImportSettled());
    expect(screen.getByRole('heading', { name: 'Connect this terminal' })).toBeInTheDocument();
    expect(screen.getByLabelText('Server address')).toHaveValue(`${SERVER}/`);
    expect(useServerConfigStore.getState()).toMatchObject({ configured: false, customApiUrl: `${SERVER}/` });
    // A server chosen again starts a fresh hand-off.
    act(() => useServerConfigStore.setState({ configured: true }));
    expect(screen.getByRole('status')).toHaveTextContent('Opening the sign-in page');
    await answer(true);
    expect(assign).toHaveBeenCalledTimes(2);
  });

  it('forgets the hand-off once an account token is here', async () => {
    const first = renderGate();
    await answer(true);
    first.unmount();
    cookie.token = 'a.b.c';
    resetBootGuardsForTests();
    reloadPage();
    const signedIn = renderGate();
    await act(() => vi.dynamicImportSettled());
    expect(screen.getByText('setup wizard')).toBeInTheDocument();
    signedIn.unmount();
    // Signed out later (the cookie gone): the page leaves for the sign-in again on its own.
    cookie.token = null;
    resetBootGuardsForTests();
    reloadPage();
    renderGate();
    expect(screen.getByRole('status')).toHaveTextContent('Opening the sign-in page');
    await answer(true);
    expect(assign).toHaveBeenCalledTimes(2);
  });
});

/** A reload starts with the hand-off's memory of the page, but none of its state. */
function reloadPage() {
  const left = sessionStorage.getItem('zorvu:sign-in-left');
  resetSignInHandOffForTests();
  if (left !== null) sessionStorage.setItem('zorvu:sign-in-left', left);
}
