import { fireEvent, render, screen } from '@testing-library/react';
import { MemoryRouter, Route, Routes } from 'react-router';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useSessionCloseQueueStore } from '@/stores/queues/sessionCloseQueue';
import DaySummaryScreen from '../day-summary/index';
import CloseSessionScreen from './index';

const ok = (data: unknown) => Promise.resolve({ ok: true as const, data });
const unreachable = () =>
  Promise.resolve({ ok: false as const, error: { status: 0, code: 'NETWORK_ERROR' as const, message: 'Offline and no local copy exists yet.', cause: null } });

function renderAt(path: string) {
  return render(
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

beforeEach(drawerOf120);
afterEach(() => {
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
    vi.spyOn(posApi, 'getSessions').mockReturnValue(ok({ sessions: [{ id: 4, status: 'closed' }, { id: 7, status: 'open' }] }));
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
    vi.spyOn(posApi, 'getSessions').mockReturnValue(unreachable());
    const warning = vi.spyOn(toast, 'warning');
    renderAt('/close-session');
    // The local summary stands in: gross sales from the drawer's sales, tips 0.
    expect((await screen.findByText('Gross sales')).nextSibling).toHaveTextContent('$30.00');
    expect(screen.getByText('Tips').nextSibling).toHaveTextContent('$0.00');
    fireEvent.click(screen.getByRole('button', { name: 'Close Session' }));
    expect(await screen.findByText('Unable to load')).toBeInTheDocument();
    expect(screen.getByText('Offline and no local copy exists yet.')).toBeInTheDocument();
    expect(warning).toHaveBeenCalledWith('Session close saved locally and will sync later');
    expect(useSessionCloseQueueStore.getState().queue.map((e) => e.payload)).toEqual([{ closing_float: 0, expected: 120, variance: -120 }]);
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
