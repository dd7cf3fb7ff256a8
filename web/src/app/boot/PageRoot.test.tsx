import { act, render, screen } from '@testing-library/react';
import { useEffect } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { eventually } from '@/test/eventually';
import { reportAndMaybeReload } from '../rootErrors';

// The stack's chunk and the roster's reply, each held until the test lets it go.
const held = vi.hoisted(() => ({ stack: Promise.resolve(), roster: Promise.resolve(), fail: false, loads: 0, pinMounts: 0, stackMounts: 0 }));
async function stackChunk() {
  held.loads += 1;
  await held.stack;
  if (held.fail) throw new TypeError('Failed to fetch dynamically imported module');
  return {
    AppStack: () => {
      useEffect(() => {
        held.stackMounts += 1;
      }, []);
      return <p>app stack</p>;
    },
  };
}
vi.mock('@/session/PinLogin', () => ({
  PinLogin: () => {
    useEffect(() => {
      held.pinMounts += 1;
    }, []);
    return <p>pin login</p>;
  },
}));
vi.mock('@/session/rosterRequest', () => ({ earlyRosterSettled: () => held.roster }));
vi.mock('./accountRestore', () => ({ gateTokenCookie: () => 'a.b.c' }));
vi.mock('../rootErrors', () => ({ reportAndMaybeReload: vi.fn() }));

function hold() {
  let release = () => {};
  const promise = new Promise<void>((done) => {
    release = done;
  });
  return { promise, release };
}

/** The page root with its own stores, nothing loaded yet, on the PIN view unless `view` changes the stores first. */
async function freshRoot(view: (stores: Stores) => void = () => {}) {
  vi.resetModules();
  // A factory of its own for each page: a failed load is tried again.
  vi.doMock('../appStack', stackChunk);
  const stores = {
    session: (await import('@/stores/employeeSession')).useEmployeeSessionStore,
    terminal: (await import('@/stores/terminalContext')).useTerminalContextStore,
  };
  (await import('@/stores/serverConfig')).useServerConfigStore.setState({ configured: true });
  stores.terminal.getState().setTerminalContext(3, 9);
  view(stores);
  return { PageRoot: (await import('./PageRoot')).PageRoot, stores };
}
type Stores = { session: typeof import('@/stores/employeeSession').useEmployeeSessionStore; terminal: typeof import('@/stores/terminalContext').useTerminalContextStore };
const onSetup = (stores: Stores) => stores.terminal.getState().clearTerminalContext();

beforeEach(() => {
  Object.assign(held, { stack: Promise.resolve(), roster: Promise.resolve(), fail: false, loads: 0, pinMounts: 0, stackMounts: 0 });
  localStorage.clear();
});
afterEach(() => vi.restoreAllMocks());

describe('PageRoot', () => {
  it('draws the PIN screen alone first, and the stack beside it once the roster has come, without drawing the PIN screen again', async () => {
    const roster = hold();
    held.roster = roster.promise;
    const { PageRoot, stores } = await freshRoot();
    render(<PageRoot />);
    expect(screen.getByText('pin login')).toBeInTheDocument();
    await act(async () => {});
    expect(held.loads).toBe(0);
    roster.release();
    expect(await screen.findByText('app stack')).toBeInTheDocument();
    expect(screen.getByText('pin login')).toBeInTheDocument();
    expect(held.pinMounts).toBe(1);
    // The PIN screen comes first in the page, as before the stack; the stack stays when it goes.
    expect(document.body.textContent).toBe('pin loginapp stack');
    act(() => stores.session.setState({ isActive: true }));
    expect(screen.queryByText('pin login')).toBeNull();
    expect(screen.getByText('app stack')).toBeInTheDocument();
    expect(held.stackMounts).toBe(1);
  });

  it('loads the stack at once on any other view, with the skeleton meanwhile', async () => {
    const stack = hold();
    held.stack = stack.promise;
    held.roster = new Promise(() => {});
    const { PageRoot } = await freshRoot(onSetup);
    render(<PageRoot />);
    await eventually(() => expect(held.loads).toBe(1));
    expect(screen.queryByText('app stack')).toBeNull();
    expect(screen.getByLabelText('Loading')).toBeInTheDocument();
    stack.release();
    expect(await screen.findByText('app stack')).toBeInTheDocument();
  });

  it('keeps the PIN screen when the stack fails to load, and tries again on the next view', async () => {
    held.fail = true;
    const { PageRoot, stores } = await freshRoot();
    render(<PageRoot />);
    await eventually(() => expect(held.loads).toBe(1));
    await act(async () => {});
    expect(screen.getByText('pin login')).toBeInTheDocument();
    expect(reportAndMaybeReload).not.toHaveBeenCalled();
    held.fail = false;
    // The chunk can be fetched again.
    vi.doMock('../appStack', stackChunk);
    act(() => onSetup(stores));
    expect(await screen.findByText('app stack')).toBeInTheDocument();
    expect(held.loads).toBe(2);
  });

  it('on any other view hands a failed load to the error boundary, as a failed screen chunk', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    held.fail = true;
    const { PageRoot } = await freshRoot(onSetup);
    render(<PageRoot />);
    expect(await screen.findByRole('alert')).toBeInTheDocument();
    expect(reportAndMaybeReload).toHaveBeenCalledTimes(1);
  });
});
