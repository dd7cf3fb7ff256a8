import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { posApi } from '@/api/posApi';
import { failed, ok, renderAt, signIn } from '@/test/renderScreen';
import { useCartStore } from '@/stores/cart/cartStore';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useReceiptsStore } from '@/stores/receipts';
import { DAY_SUMMARY_KEY } from '@/components/daySummary/daySummaryQuery';
import { orderListQuery } from '@/features/orders/api/orderList';
import { orderPageParams } from '@/features/orders/orderPage';
import RefundScreen from '../index';
import { INVALID_ORDER, NEED_AMOUNT, NOT_SYNCED, REFUND_REASONS, UNKNOWN_TOTAL } from '../refundWorkflow';
import { saleReceiptRecord, type SaleSnapshot } from '@/features/payment/chargeSale';

vi.mock('@/api/posApi', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/api/posApi')>()),
  posApi: { refundOrder: vi.fn(), getOrder: vi.fn() },
}));
vi.mock('@/components/frame/ScreenLayout', async () => import('@/test/screenLayoutMock'));
vi.mock('sonner', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
const api = vi.mocked(posApi);

const show = (orderId = '12') => renderAt(`/refund/${orderId}`, '/refund/:orderId', <RefundScreen />);
const click = (name: string | RegExp) => fireEvent.click(screen.getByRole('button', { name }));
const cashRefunds = () => useCashDrawerStore.getState().movements.filter((m) => m.type === 'refund').map((m) => [m.amount, m.reason]);

async function confirm() {
  const dialog = screen.getByRole('dialog', { name: 'Confirm refund' });
  expect(dialog).toHaveTextContent('This action cannot be undone.');
  fireEvent.click(screen.getByRole('button', { name: 'Refund' }));
  // The dialog closes once the refund has been sent or refused.
  await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
}

beforeEach(() => {
  localStorage.clear();
  signIn('manager');
  useReceiptsStore.setState({ receipts: [] });
  useCashDrawerStore.setState({ movements: [] });
  useCartStore.getState().clearCart();
  api.refundOrder.mockReset();
  api.getOrder.mockReset();
  api.refundOrder.mockImplementation(() => ok({}));
  api.getOrder.mockImplementation(() => failed(404));
  // As the multi-payment screen keeps it: under the order number, with the server's and local ids.
  useReceiptsStore.getState().add({
    id: 'receipt-order-12', orderId: 'A-0012', serverOrderId: '12', localOrderId: 'local-mk3v2x', total: 60,
    printedAt: '2026-12-16T12:00:00.000Z', items: [{ name: 'Club sandwich', qty: 2, price: 30 }],
    payments: [{ id: 'p1', method: 'cash', amount: 20, createdAt: '2026-12-16T12:00:00.000Z' }, { id: 'p2', method: 'card', amount: 40, createdAt: '2026-12-16T12:00:00.000Z' }],
  });
});

describe('the refund screen', () => {
  it('asks for a manager without the right', () => {
    signIn('cashier', { canRefund: false });
    show();
    expect(screen.getByText("You don't have permission to issue refunds. A manager or store manager must sign in.")).toBeInTheDocument();
  });

  it('refunds a receipt in full with the first reason and gives back its cash part', async () => {
    show();
    expect(screen.getByText('Order #12')).toBeInTheDocument();
    expect((screen.getByRole('combobox', { name: 'Reason' }) as HTMLSelectElement).value).toBe(REFUND_REASONS[0]);
    expect(screen.getAllByRole('option').map((o) => o.textContent)).toEqual([...REFUND_REASONS]);
    click('Issue Full Refund');
    await confirm();
    expect(api.refundOrder).toHaveBeenCalledWith(12, { amount: 60, reason: 'Customer complaint' });
    expect(cashRefunds()).toEqual([[20, '12']]);
    expect(toast.success).toHaveBeenCalledWith('Refund processed');
    // The way out is a navigation, which may render after the dialog's close.
    await waitFor(() => expect(screen.getByTestId('where')).toHaveTextContent('/receipts'));
    expect(api.getOrder).not.toHaveBeenCalled();
  });

  it('refunds part of a receipt paid 20 in cash and 40 by card as 20 in cash', async () => {
    show();
    click('Partial Refund');
    expect(screen.getByRole('button', { name: /^Issue / })).toBeDisabled();
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Amount' }), { target: { value: '30' } });
    fireEvent.change(screen.getByRole('combobox', { name: 'Reason' }), { target: { value: 'Service delay' } });
    click('Issue $30.00');
    await confirm();
    expect(api.refundOrder).toHaveBeenCalledWith(12, { amount: 30, reason: 'Service delay' });
    expect(cashRefunds()).toEqual([[20, '12']]);
  });

  it.each(['A-0012', '12', 'local-mk3v2x'])('finds the sale by its number %s and refunds its order with the cash part', async (number) => {
    show(number);
    click('Issue Full Refund');
    await confirm();
    expect(api.refundOrder).toHaveBeenCalledWith(12, { amount: 60, reason: 'Customer complaint' });
    expect(cashRefunds()).toEqual([[20, '12']]);
    expect(api.getOrder).not.toHaveBeenCalled();
  });

  it('refunds a cash sale from the record checkout wrote, offline as online, by its order number or its id', async () => {
    const sale = {
      localOrderId: 'local-mk3w00', lines: [], method: 'cash', tender: { received: 20, canCharge: true, change: 6.5 },
      amounts: { lineAmounts: [12.5], subtotal: 12.5, discount: 0, tax: 1, taxPercent: 8, taxLabel: 'Tax (8%)', tip: 0, total: 13.5 },
    } as unknown as SaleSnapshot;
    useReceiptsStore.getState().add(saleReceiptRecord(sale, 'A-0031', 31, '2026-12-16T12:30:00.000Z'));
    for (const number of ['A-0031', '31']) {
      show(number);
      click('Issue Full Refund');
      await confirm();
      expect(api.refundOrder).toHaveBeenLastCalledWith(31, { amount: 13.5, reason: 'Customer complaint' });
    }
    expect(cashRefunds()).toEqual([[13.5, '31'], [13.5, '31']]);
  });

  it('tells the operator a sale queued offline is refunded once it has synced', async () => {
    useReceiptsStore.getState().add({ id: 'receipt-local-q1', orderId: 'local-q1', localOrderId: 'local-q1', total: 9, payments: [{ id: 'p', method: 'cash', amount: 9 }] });
    show('local-q1');
    click('Issue Full Refund');
    await confirm();
    expect(toast.error).toHaveBeenCalledWith(NOT_SYNCED);
    expect(api.refundOrder).not.toHaveBeenCalled();
    expect(cashRefunds()).toEqual([]);
  });

  it('takes the total and the cash paid from the server when no receipt has the order', async () => {
    api.getOrder.mockImplementation(() => ok({ order: { id: 15, total: 18, payments: [{ method: 'cash', amount: 18 }] } }));
    show('15');
    click('Issue Full Refund');
    await confirm();
    expect(api.getOrder).toHaveBeenCalledWith(15);
    expect(api.refundOrder).toHaveBeenCalledWith(15, { amount: 18, reason: 'Customer complaint' });
    expect(cashRefunds()).toEqual([[18, '15']]);
  });

  it('records no cash when nothing tells what was paid in cash', async () => {
    show('15');
    click('Partial Refund');
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Amount' }), { target: { value: '5' } });
    click('Issue $5.00');
    await confirm();
    expect(api.refundOrder).toHaveBeenCalledWith(15, { amount: 5, reason: 'Customer complaint' });
    expect(cashRefunds()).toEqual([]);
  });

  it.each([
    ['12.5', 'full', INVALID_ORDER],
    ['current', 'full', INVALID_ORDER],
    ['15', 'full', UNKNOWN_TOTAL],
  ])('refuses order %j (%s) with its message and closes the dialog', async (orderId, _mode, message) => {
    show(orderId);
    click('Issue Full Refund');
    await confirm();
    expect(toast.error).toHaveBeenCalledWith(message);
    expect(api.refundOrder).not.toHaveBeenCalled();
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('refuses a partial amount that rounds to nothing', async () => {
    show();
    click('Partial Refund');
    fireEvent.change(screen.getByRole('spinbutton', { name: 'Amount' }), { target: { value: '0.001' } });
    click(/^Issue /);
    await confirm();
    expect(toast.error).toHaveBeenCalledWith(NEED_AMOUNT);
  });

  it('reports a refused refund with its fixed text and records no cash', async () => {
    api.refundOrder.mockImplementation(() => failed(409));
    show();
    click('Issue Full Refund');
    await confirm();
    expect(toast.error).toHaveBeenCalledWith('Refund failed');
    expect(cashRefunds()).toEqual([]);
    expect(screen.getByTestId('where')).toHaveTextContent('/refund/12');
  });

  it.each([
    ['a refund sent', () => ok({}), true],
    ['a refused refund', () => failed(409), false],
  ])('after %s, the order list and the day\'s figures read again: %s', async (_what, reply, again) => {
    api.refundOrder.mockImplementation(reply);
    const { queryClient } = show();
    const readBefore = [orderListQuery(orderPageParams(1, 'all', '')).queryKey, [...DAY_SUMMARY_KEY, null]];
    for (const key of readBefore) queryClient.setQueryData(key, {});
    click('Issue Full Refund');
    await confirm();
    expect(readBefore.map((key) => queryClient.getQueryState(key)?.isInvalidated)).toEqual([again, again]);
  });

  it('shows "Refunding…" while the refund runs and cancels without sending', async () => {
    show();
    click('Issue Full Refund');
    click('Cancel');
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
    let answer!: (value: { ok: true; data: unknown }) => void;
    api.refundOrder.mockImplementation(() => new Promise((resolve) => (answer = resolve)));
    click('Issue Full Refund');
    fireEvent.click(screen.getByRole('button', { name: 'Refund' }));
    await act(async () => {});
    expect(screen.getByRole('button', { name: 'Refunding…' })).toBeInTheDocument();
    await waitFor(() => expect(answer).toBeDefined());
    await act(async () => answer({ ok: true, data: {} }));
    expect(api.refundOrder).toHaveBeenCalledTimes(1);
  });

  it('works on the cart\'s server order when opened for the current order', async () => {
    useCartStore.getState().setServerOrderId(12);
    show('current');
    expect(screen.getByText('Order #12')).toBeInTheDocument();
    click('Issue Full Refund');
    await confirm();
    expect(api.refundOrder).toHaveBeenCalledWith(12, { amount: 60, reason: 'Customer complaint' });
  });
});
