import { act, fireEvent, screen, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { posApi } from '@/api/posApi';
import { eventually } from '@/test/eventually';
import { failed, ok, renderAt, signIn } from '@/test/renderScreen';
import OrdersScreen, { footerText } from '../index';
import { lineSummary } from '../OrderRow';
import { readOrder } from '@/lib/orderRecord';
import { orderListQuery } from '../api/orderList';
import { orderPageParams, readOrderPage } from '../orderPage';

vi.mock('@/api/posApi', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/api/posApi')>()),
  posApi: { getOrders: vi.fn(), voidOrder: vi.fn(), reopenOrder: vi.fn() },
}));
vi.mock('@/components/frame/ScreenLayout', async () => import('@/test/screenLayoutMock'));
vi.mock('sonner', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
const api = vi.mocked(posApi);

const order = (id: number, status: string, extra: Record<string, unknown> = {}) =>
  ({ id, orderNumber: `A-${id}`, status, total: 10 + id, createdAt: '2026-01-02T10:00:00Z', items: [], ...extra });

/** Waits until the page asked for has answered: the list shows no loading bars. */
const listShown = () => eventually(() => expect(document.querySelector('.order-list-body .skeleton-stack')).toBeNull());
async function show(path = '/orders') {
  renderAt(path, '/orders', <OrdersScreen />);
  await listShown();
}
const row = (label: string) => screen.getByLabelText(`Order #${label}`);
const settle = () => act(async () => {});

beforeEach(() => {
  localStorage.clear();
  signIn('manager');
  for (const fn of Object.values(api)) fn.mockReset();
  api.getOrders.mockImplementation(() => ok({ orders: [order(2, 'pending'), order(1, 'paid')], total: 2 }));
  api.voidOrder.mockImplementation(() => ok({}));
  api.reopenOrder.mockImplementation(() => ok({}));
});
afterEach(() => vi.useRealTimers());

describe('the order list', () => {
  it('asks for the first page of 25 and shows each order with its badge, total and line summary', async () => {
    api.getOrders.mockImplementation(() => ok({ orders: [order(5, 'on_hold', { tableNumber: 4, items: [{ name: 'Tea', quantity: 2 }] })] }));
    await show();
    expect(api.getOrders).toHaveBeenCalledWith({ page: 1, page_size: 25 });
    const five = within(row('A-5'));
    expect(five.getByText('Pending')).toHaveClass('order-badge', 'tone-blue');
    expect(five.getByText('Table 4')).toBeInTheDocument();
    expect(five.getByText('$15.00')).toBeInTheDocument();
    expect(five.getByText('2x Tea')).toBeInTheDocument();
    expect(five.getByRole('button', { name: 'Void' })).toBeInTheDocument();
    expect(screen.getByText('Page 1 · 1-1 of 1')).toBeInTheDocument();
  });

  it('sends the search 250 ms after the last keystroke, trimmed, and goes back to page 1', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: false });
    api.getOrders.mockImplementation(() => ok({ orders: [order(2, 'pending')], total: 60 }));
    await show();
    await eventually(() => expect(screen.getByRole('button', { name: 'Next' })).toBeEnabled());
    fireEvent.click(screen.getByRole('button', { name: 'Next' }));
    await settle();
    expect(api.getOrders).toHaveBeenLastCalledWith({ page: 2, page_size: 25 });
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: ' ali' } });
    await act(async () => vi.advanceTimersByTime(100));
    fireEvent.change(screen.getByRole('searchbox'), { target: { value: ' alice ' } });
    await act(async () => vi.advanceTimersByTime(249));
    expect(api.getOrders).toHaveBeenLastCalledWith({ page: 1, page_size: 25 });
    await act(async () => vi.advanceTimersByTime(1));
    expect(api.getOrders).toHaveBeenLastCalledWith({ page: 1, page_size: 25, search: 'alice' });
    expect(api.getOrders).toHaveBeenCalledTimes(4);
  });

  it('filters by status from page 1, with "All" sending no status', async () => {
    await show();
    expect(screen.getAllByRole('button', { pressed: true }).map((b) => b.textContent)).toEqual(['All']);
    fireEvent.click(screen.getByRole('button', { name: 'Refunded' }));
    await listShown();
    expect(api.getOrders).toHaveBeenLastCalledWith({ page: 1, page_size: 25, status: 'refunded' });
    expect(screen.getByRole('button', { name: 'Refunded' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getAllByRole('group', { name: 'Status' })[0]!.textContent).toBe('AllPendingPreparingReadyPaidVoidedRefunded');
  });

  it('shows the current filter\'s page when the page of the filter before answers late', async () => {
    const { queryClient } = renderAt('/orders', '/orders', <OrdersScreen />);
    await listShown();
    const answers = new Map<unknown, (reply: { ok: true; data: unknown }) => void>();
    api.getOrders.mockImplementation((params) => new Promise((resolve) => answers.set(params?.status, resolve)));
    fireEvent.click(screen.getByRole('button', { name: 'Paid' }));
    fireEvent.click(screen.getByRole('button', { name: 'Voided' }));
    await eventually(() => expect([...answers.keys()]).toEqual(['paid', 'voided']));
    await act(async () => answers.get('voided')!({ ok: true, data: { orders: [order(4, 'voided')], total: 1 } }));
    await listShown();
    await act(async () => answers.get('paid')!({ ok: true, data: { orders: [order(1, 'paid'), order(3, 'paid')], total: 2 } }));
    await eventually(() => expect(queryClient.getQueryData(orderListQuery(orderPageParams(1, 'paid', '')).queryKey)?.totalCount).toBe(2));
    expect(screen.getAllByRole('listitem').map((r) => r.getAttribute('aria-label'))).toEqual(['Order #A-4']);
    expect(screen.getByText('Page 1 · 1-1 of 1')).toBeInTheDocument();
  });

  it('shows the failure and the empty list with their titles', async () => {
    api.getOrders.mockImplementation(() => failed());
    await show();
    expect(screen.getByRole('heading', { name: 'Failed to load' })).toBeInTheDocument();
    expect(screen.getByText('Failed to load orders')).toBeInTheDocument();
    api.getOrders.mockImplementation(() => ok({ data: [] }));
    fireEvent.click(screen.getByRole('button', { name: 'Paid' }));
    await listShown();
    expect(screen.getByRole('heading', { name: 'No orders' })).toBeInTheDocument();
    expect(screen.getByText('Page 1')).toBeInTheDocument();
  });

  it('opens an order for payment when its row is pressed', async () => {
    await show();
    fireEvent.click(row('A-2'));
    expect(screen.getByTestId('where')).toHaveTextContent('/payment/2');
  });

  it('never opens a paid order for payment: its row leads to its refund', async () => {
    await show();
    fireEvent.click(row('A-1'));
    expect(screen.getByTestId('where')).toHaveTextContent('/orders');
    fireEvent.click(within(row('A-1')).getByRole('button', { name: 'Refund' }));
    expect(screen.getByTestId('where')).toHaveTextContent('/refund/1');
  });

  it('voids an open order after the prompt, marks it voided and never opens it', async () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    await show();
    fireEvent.click(within(row('A-2')).getByRole('button', { name: 'Void' }));
    expect(confirm).toHaveBeenLastCalledWith('Void order #A-2? This cannot be undone.');
    expect(api.voidOrder).not.toHaveBeenCalled();
    let answer!: (value: { ok: true; data: unknown }) => void;
    api.voidOrder.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    fireEvent.click(within(row('A-2')).getByRole('button', { name: 'Void' }));
    expect(within(row('A-2')).getByRole('button', { name: '...' })).toBeDisabled();
    expect(api.voidOrder).toHaveBeenCalledWith('2', { reason: 'Manager void' });
    await act(async () => answer({ ok: true, data: {} }));
    expect(await within(row('A-2')).findByText('Voided')).toBeInTheDocument();
    expect(within(row('A-2')).queryByRole('button', { name: 'Void' })).not.toBeInTheDocument();
    expect(toast.success).toHaveBeenCalledWith('Order #A-2 voided');
    expect(screen.getByTestId('where')).toHaveTextContent('/orders');
  });

  it('keeps each row busy until its own void answers', async () => {
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    api.getOrders.mockImplementation(() => ok([order(3, 'ready'), order(2, 'pending')]));
    const answers: Array<(value: { ok: true; data: unknown }) => void> = [];
    api.voidOrder.mockImplementation(() => new Promise((resolve) => answers.push(resolve)));
    await show();
    fireEvent.click(within(row('A-3')).getByRole('button', { name: 'Void' }));
    fireEvent.click(within(row('A-2')).getByRole('button', { name: 'Void' }));
    await act(async () => answers[0]!({ ok: true, data: {} }));
    expect(await within(row('A-3')).findByText('Voided')).toBeInTheDocument();
    expect(within(row('A-2')).getByRole('button', { name: '...' })).toBeDisabled();
    await act(async () => answers[1]!({ ok: true, data: {} }));
    expect(await within(row('A-2')).findByText('Voided')).toBeInTheDocument();
  });

  it('reports a failed void and keeps the status', async () => {
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    api.voidOrder.mockImplementation(() => failed());
    await show();
    fireEvent.click(within(row('A-2')).getByRole('button', { name: 'Void' }));
    await settle();
    expect(toast.error).toHaveBeenCalledWith('Failed to void order');
    expect(within(row('A-2')).getByText('Pending')).toBeInTheDocument();
    expect(within(row('A-2')).getByRole('button', { name: 'Void' })).toBeEnabled();
  });

  it('shows no Void buttons to an operator without the right', async () => {
    signIn('cashier', { canVoid: false });
    await show();
    expect(screen.queryByRole('button', { name: 'Void' })).not.toBeInTheDocument();
  });

  it('in reopen mode puts paid orders back to pending, and rows do not open', async () => {
    await show('/orders?reopen=1');
    expect(screen.getByText('Manager override approved - select a paid order below to reopen it.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Void' })).not.toBeInTheDocument();
    expect(within(row('A-2')).queryByRole('button')).not.toBeInTheDocument();
    fireEvent.click(row('A-2'));
    expect(screen.getByTestId('where')).toHaveTextContent('/orders?reopen=1');
    fireEvent.click(within(row('A-1')).getByRole('button', { name: 'Reopen' }));
    await settle();
    expect(api.reopenOrder).toHaveBeenCalledWith('1');
    expect(await within(row('A-1')).findByText('Pending')).toBeInTheDocument();
    expect(toast.success).toHaveBeenCalledWith('Order #A-1 reopened');
    api.reopenOrder.mockImplementation(() => failed());
    await act(async () => {
      api.getOrders.mockImplementation(() => ok([order(1, 'paid')]));
      fireEvent.click(screen.getByRole('button', { name: 'Paid' }));
    });
    await listShown();
    fireEvent.click(within(row('A-1')).getByRole('button', { name: 'Reopen' }));
    await settle();
    expect(toast.error).toHaveBeenCalledWith('Failed to reopen order');
  });

  it('asks for a manager instead of the reopen list when the operator may not void', async () => {
    signIn('cashier', { canVoid: false });
    await show('/orders?reopen=1');
    expect(screen.getByText('Manager approval needed')).toBeInTheDocument();
    expect(api.getOrders).not.toHaveBeenCalled();
  });
});

describe('paging and summaries', () => {
  it('reads 57 orders on page 3 as rows 51 to 57 with no further page', () => {
    const reply = { orders: Array.from({ length: 7 }, (_, n) => order(n + 1, 'paid')), totalCount: 57 };
    const page = readOrderPage(reply, 3);
    expect([page.totalCount, page.hasMore]).toEqual([57, false]);
    expect(footerText(3, page.orders.length, page.totalCount)).toBe('Page 3 · 51-57 of 57');
  });

  it.each([
    [{ orders: [order(1, 'paid')], total: 'x', totalCount: 30 }, 1, 30, true],
    [{ orders: [order(1, 'paid')], hasMore: true }, 1, 1, true],
    [{ orders: [order(1, 'paid')], total: -1 }, 1, 1, false],
    [{ orders: [], total: 25 }, 1, 25, false],
  ])('reads the count and more pages of %j', (reply, page, count, more) => {
    expect(readOrderPage(reply, page)).toMatchObject({ totalCount: count, hasMore: more });
  });

  it('summarises the first three lines and counts the rest', () => {
    const items = ['Tea', 'Latte', 'Scone', 'Cake', 'Bun'].map((name, n) => ({ name, quantity: n + 1 }));
    expect(lineSummary(readOrder(order(1, 'paid', { items }))!)).toBe('1x Tea, 2x Latte, 3x Scone, +2 more');
    expect(lineSummary(readOrder(order(1, 'paid', { items: items.slice(0, 3) }))!)).toBe('1x Tea, 2x Latte, 3x Scone');
  });
});
