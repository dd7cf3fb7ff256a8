import { fireEvent, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api';
import { DAY_SUMMARY_KEY } from '@/components/daySummary/daySummaryQuery';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useSessionCloseQueueStore } from '@/stores/queues/sessionCloseQueue';
import { serverCalls } from '@/stores/serverCalls';
import { useTerminalContextStore } from '@/stores/terminalContext';
import DaySummaryScreen from '../day-summary/index';
import CloseSessionScreen from './index';
import { eventually } from '@/test/eventually';
import { renderWithQueryClient } from '@/test/renderScreen';

const ok = (data: unknown) => Promise.resolve({ ok: true as const, data });
const unreachable = () =>
  Promise.resolve({ ok: false as const, error: { status: 0, code: 'NETWORK_ERROR' as const, message: 'Offline and no local copy exists yet.', cause: null } });

function renderAt(path: string) {
  return renderWithQueryClient(
    <MemoryRouter initialEntries={[path]}>
      <Routes>
        <Route path="/close-session" element={<CloseSessionScreen />} />
        <Route path="/day-summary" element={<DaySummaryScreen />} />
      </Routes>
    </MemoryRouter>,
  );
}

function drawerOf120() {
  useCashDrawerStore.getState().openDrawer(100);
  useCashDrawerStore.getState().recordCashSale(30, 'order 1');
  useCashDrawerStore.getState().cashDrop(10, 'Safe');
}

beforeEach(() => {
  drawerOf120();
  useTerminalContextStore.setState({ locationId: 1, terminalId: 2 });
});
afterEach(() => {
  vi.restoreAllMocks();
  useCashDrawerStore.setState({ openingFloat: 0, opened: false, movements: [] });
  useSessionCloseQueueStore.setState({ queue: [] });
});

describe('closing the session', () => {
  it('shows the variance as the count is typed, in its colour', async () => {
    vi.spyOn(posApi, 'getDaySummary').mockReturnValue(ok({ grossSales: 30, tips: 2.5 }));
    renderAt('/close-session');
    expect(screen.getByText('$120.00')).toBeInTheDocument();
    const variance = screen.getByText(/^Variance:/);
    expect(variance).toHaveTextContent('Variance: -$120.00');
    expect(variance).toHaveClass('bo-text-red');
    const field = screen.getByPlaceholderText('0.00');
    fireEvent.change(field, { target: { value: '120' } });
    expect(variance).toHaveTextContent('Variance: $0.00');
    expect(variance).toHaveClass('bo-text-green');
    fireEvent.change(field, { target: { value: '125.5' } });
    expect(variance).toHaveTextContent('Variance: $5.50');
    expect(variance).toHaveClass('bo-text-amber');
    expect(await screen.findByText('$2.50')).toBeInTheDocument();
  });

  it('closes online with the counted cash and goes to the day summary', async () => {
    vi.spyOn(posApi, 'getDaySummary').mockReturnValue(ok({ date: '2026-12-16', grossSales: 30 }));
    // Register 1's session is open too, and listed first.
    vi.spyOn(serverCalls, 'getSessions').mockResolvedValue({ sessions: [
      { id: 5, status: 'open', terminalId: 1 }, { id: 4, status: 'closed', terminalId: 2 }, { id: 7, status: 'open', terminalId: 2 },
    ] });
    const close = vi.spyOn(posApi, 'closeSession').mockReturnValue(ok({}));
    const success = vi.spyOn(toast, 'success');
    renderAt('/close-session');
    fireEvent.change(screen.getByPlaceholderText('0.00'), { target: { value: '119.75' } });
    fireEvent.click(screen.getByRole('button', { name: 'Close Session' }));
    expect(await screen.findByRole('heading', { name: 'Day Summary' })).toBeInTheDocument();
    expect(close).toHaveBeenCalledWith(7, { closing_float: 119.75 });
    expect(success).toHaveBeenCalledWith('Session closed');
    expect(useCashDrawerStore.getState()).toMatchObject({ opened: false, openingFloat: 100 });
    expect(await screen.findByText('2026-12-16')).toBeInTheDocument();
    // The drawer's figures stand in for what the server leaves out.
    expect(screen.getByText('Expected cash').nextSibling).toHaveTextContent('$120.00');
  });

  it('queues the close with all three figures when no session can be found, with the local summary', async () => {
    vi.spyOn(posApi, 'getDaySummary').mockReturnValue(unreachable());
    vi.spyOn(serverCalls, 'getSessions').mockRejectedValue((await unreachable()).error);
    const warning = vi.spyOn(toast, 'warning');
    renderAt('/close-session');
    // The local summary stands in: gross sales from the drawer's sales, tips 0.
    expect((await screen.findByText('Gross sales')).nextSibling).toHaveTextContent('$30.00');
    expect(screen.getByText('Tips').nextSibling).toHaveTextContent('$0.00');
    fireEvent.click(screen.getByRole('button', { name: 'Close Session' }));
    expect(await screen.findByText('Unable to load')).toBeInTheDocument();
    expect(screen.getByText('Offline and no local copy exists yet.')).toBeInTheDocument();
    expect(warning).toHaveBeenCalledWith('Session close saved locally and will sync later');
    expect(useSessionCloseQueueStore.getState().queue.map((e) => [e.payload, e.terminalId])).toEqual([[{ closing_float: 0, expected: 120, variance: -120 }, 2]]);
  });

  it.each([
    ['no open session of this terminal', () => vi.spyOn(serverCalls, 'getSessions').mockResolvedValue({ sessions: [{ id: 5, status: 'open', terminalId: 1 }] }),
      'This terminal has no open register session to close.'],
    ['a session closed meanwhile', () => {
      vi.spyOn(serverCalls, 'getSessions').mockResolvedValue({ sessions: [{ id: 7, status: 'open', terminalId: 2 }] });
      vi.spyOn(posApi, 'closeSession').mockReturnValue(Promise.resolve({ ok: false as const, error: { status: 409, code: 'CONFLICT' as const, message: 'This session is already closed', cause: null } }));
    }, 'This session is already closed'],
  ])('with %s says so, queues nothing and stays', async (_name, arrange, message) => {
    vi.spyOn(posApi, 'getDaySummary').mockReturnValue(ok({}));
    arrange();
    const error = vi.spyOn(toast, 'error');
    renderAt('/close-session');
    fireEvent.change(screen.getByPlaceholderText('0.00'), { target: { value: '120' } });
    fireEvent.click(screen.getByRole('button', { name: 'Close Session' }));
    await eventually(() => expect(error).toHaveBeenCalledWith(message));
    // The toast comes before the button's own render back from "Closing…".
    expect(await screen.findByRole('button', { name: 'Close Session' })).toBeEnabled();
    expect(useSessionCloseQueueStore.getState().queue).toEqual([]);
    expect(useCashDrawerStore.getState().opened).toBe(true);
  });

  it.each([
    ['sent', true, () => vi.spyOn(serverCalls, 'getSessions').mockResolvedValue({ sessions: [{ id: 7, status: 'open', terminalId: 2 }] })],
    ['kept for later', true, async () => vi.spyOn(serverCalls, 'getSessions').mockRejectedValue((await unreachable()).error)],
    ['refused', false, () => vi.spyOn(serverCalls, 'getSessions').mockResolvedValue({ sessions: [] })],
  ])('a close %s marks every day\'s figures to be read again: %s', async (_how, again, arrange) => {
    vi.spyOn(posApi, 'getDaySummary').mockReturnValue(ok({}));
    vi.spyOn(posApi, 'closeSession').mockReturnValue(ok({}));
    await arrange();
    const { queryClient } = renderAt('/close-session');
    const yesterday = [...DAY_SUMMARY_KEY, '2026-12-15'];
    queryClient.setQueryData(yesterday, {});
    fireEvent.change(screen.getByPlaceholderText('0.00'), { target: { value: '120' } });
    fireEvent.click(screen.getByRole('button', { name: 'Close Session' }));
    await eventually(() => expect(queryClient.getMutationCache().getAll().map((m) => m.state.status)).toEqual([again ? 'success' : 'error']));
    expect(queryClient.getQueryState(yesterday)?.isInvalidated).toBe(again);
  });

  it('closes a drawer paid out below its float with the negative figures it shows', async () => {
    vi.spyOn(posApi, 'getDaySummary').mockReturnValue(ok({}));
    vi.spyOn(serverCalls, 'getSessions').mockRejectedValue((await unreachable()).error);
    useCashDrawerStore.getState().openDrawer(10);
    useCashDrawerStore.getState().paidOut(30, 'Supplier');
    renderAt('/close-session');
    expect(screen.getByText('-$20.00')).toBeInTheDocument();
    const variance = screen.getByText(/^Variance:/);
    fireEvent.change(screen.getByPlaceholderText('0.00'), { target: { value: '0' } });
    expect(variance).toHaveTextContent('Variance: $20.00');
    expect(variance).toHaveClass('bo-text-amber');
    fireEvent.click(screen.getByRole('button', { name: 'Close Session' }));
    await eventually(() => expect(useSessionCloseQueueStore.getState().queue).toHaveLength(1));
    expect(useSessionCloseQueueStore.getState().queue[0]?.payload).toEqual({ closing_float: 0, expected: -20, variance: 20 });
  });

  it('refuses a negative count and stays', () => {
    vi.spyOn(posApi, 'getDaySummary').mockReturnValue(ok({}));
    const close = vi.spyOn(posApi, 'closeSession');
    const error = vi.spyOn(toast, 'error');
    renderAt('/close-session');
    fireEvent.change(screen.getByPlaceholderText('0.00'), { target: { value: '-5' } });
    expect(screen.getByText(/^Variance:/)).toHaveTextContent('Variance: -$120.00');
    fireEvent.click(screen.getByRole('button', { name: 'Close Session' }));
    expect(error).toHaveBeenCalledWith('Enter a valid counted cash amount.');
    expect(close).not.toHaveBeenCalled();
    expect(screen.getByRole('heading', { name: 'Close Session' })).toBeInTheDocument();
  });
});
