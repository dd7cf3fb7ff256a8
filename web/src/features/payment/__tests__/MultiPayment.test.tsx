import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi, type MockInstance } from 'vitest';
import { posApi } from '@/api/posApi';
import { useCartStore } from '@/stores/cart/cartStore';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useReceiptsStore } from '@/stores/receipts';
import * as drawer from '../drawer';
import { serverCalls } from '@/stores/serverCalls';
import { useSettingsStore } from '@/stores/settings';
import MultiPayment from '../MultiPayment';
import { line } from './fixtures';
import { renderAt, resetStores } from './render';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn(), warning: vi.fn() } }));

const ORDER = {
  id: 12, orderNumber: 'A-0012', subtotal: 45.45, tax: 4.55, total: 50,
  items: [
    { id: 1201, name: 'Club sandwich', price: 12.5, quantity: 2, sku: 'SAN-1', notes: 'no onion', total: 25 },
    { id: 1202, name: 'Soup', price: 20.45, quantity: 1 },
  ],
};
const open = (id: string) => renderAt('/payment/:orderId', `/payment/${id}`, <MultiPayment />);
const amountField = () => screen.getByLabelText('Amount');
const addPayment = (amount: string) => {
  fireEvent.change(amountField(), { target: { value: amount } });
  fireEvent.click(screen.getByRole('button', { name: 'Add Payment' }));
};

let print: MockInstance<typeof drawer.printSaleReceipt>;

beforeEach(() => {
  resetStores();
  print = vi.spyOn(drawer, 'printSaleReceipt').mockResolvedValue({ kind: 'ok' });
  act(() => useSettingsStore.getState().setFeature('tips', false));
  vi.mocked(toast.error).mockReset();
  vi.mocked(toast.success).mockReset();
});

describe('multi-payment', () => {
  it.each(['abc', '0'])('asks nothing for the order id %s and says it cannot load it', (id) => {
    const getOrder = vi.spyOn(posApi, 'getOrder');
    open(id);
    expect(screen.getByText("Couldn't load this order. Go back and reopen it from the order list.")).toBeInTheDocument();
    expect(getOrder).not.toHaveBeenCalled();
  });

  it('says so when the order cannot be fetched', async () => {
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: false, error: { status: 500, code: 'UNKNOWN', message: 'down', cause: undefined } });
    open('12');
    expect(screen.getByRole('status', { name: 'Loading order' })).toBeInTheDocument();
    await screen.findByText("Couldn't load this order. Go back and reopen it from the order list.");
    expect(toast.error).toHaveBeenCalledWith('Could not load the order to charge');
  });

  it('shows the order the address names now, and keeps quiet about an earlier one answering late', async () => {
    const answers = new Map<number, (reply: Awaited<ReturnType<typeof posApi.getOrder>>) => void>();
    vi.spyOn(posApi, 'getOrder').mockImplementation((id) => new Promise((resolve) => answers.set(Number(id), resolve)));
    const one = (id: number, name: string) => ({ ok: true as const, data: { ...ORDER, id, orderNumber: `A-00${id}`, items: [{ id: id * 100, name, price: 3, quantity: 1 }] } });
    const router = open('12');
    await waitFor(() => expect(answers.has(12)).toBe(true));
    await act(() => router.navigate('/payment/13'));
    await waitFor(() => expect(answers.has(13)).toBe(true));
    act(() => answers.get(13)!(one(13, 'Tea')));
    expect(await screen.findByText('1x Tea')).toBeInTheDocument();
    act(() => answers.get(12)!({ ok: false, error: { status: 500, code: 'UNKNOWN', message: 'down', cause: undefined } }));
    // A later order's answer lands after the late one, so the late one has been dealt with by then.
    await act(() => router.navigate('/payment/14'));
    await waitFor(() => expect(answers.has(14)).toBe(true));
    act(() => answers.get(14)!(one(14, 'Scone')));
    expect(await screen.findByText('1x Scone')).toBeInTheDocument();
    expect(toast.error).not.toHaveBeenCalled();
  });

  it('lists the items and never takes more than remains', async () => {
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: ORDER });
    open('12');
    await screen.findByText('2x Club sandwich');
    expect(screen.getByText('2 lines · #A-0012')).toBeInTheDocument();
    expect(screen.getByText('$12.50 each · SAN-1')).toBeInTheDocument();
    expect(screen.getByText('Note: no onion')).toBeInTheDocument();
    expect(amountField()).toHaveAttribute('placeholder', '50.00');
    addPayment('20');
    expect(amountField()).toHaveAttribute('placeholder', '30.00');
    const finalize = screen.getByRole('button', { name: 'Finalize $50.00' });
    expect(finalize).toBeDisabled();
    addPayment('50');
    expect(screen.getAllByRole('listitem').at(-1)).toHaveTextContent('Cash$30.00Remove');
    expect(finalize).toBeEnabled();
    fireEvent.click(screen.getAllByRole('button', { name: 'Remove' })[0]!);
    expect(finalize).toBeDisabled();
    addPayment('');
    expect(finalize).toBeEnabled();
  });

  it('charges the tenders with the tip and opens the receipts', async () => {
    act(() => useSettingsStore.getState().setFeature('tips', true));
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: { order: ORDER } });
    const charge = vi.spyOn(posApi, 'chargeOrder').mockResolvedValue({ ok: true, data: {} });
    const router = open('12');
    await screen.findByText('Items purchased');
    fireEvent.change(screen.getByPlaceholderText('0.00'), { target: { value: '5' } });
    expect(screen.getByRole('button', { name: 'Finalize $55.00' })).toBeDisabled();
    addPayment('25');
    fireEvent.click(screen.getByRole('button', { name: 'Card' }));
    addPayment('');
    // A second press while the first charge is on its way charges nothing more.
    const finalize = screen.getByRole('button', { name: 'Finalize $55.00' });
    fireEvent.click(finalize);
    fireEvent.click(finalize);
    await waitFor(() => expect(router.state.location.pathname).toBe('/receipts'));
    expect(charge).toHaveBeenCalledOnce();
    expect(charge).toHaveBeenCalledWith(12, { payment_method: 'card', amount_paid: 55 });
    expect(toast.success).toHaveBeenCalledWith('Payment complete');
    // The 25 in cash lands in the drawer as a sale of this order.
    expect(useCashDrawerStore.getState().movements.map((m) => [m.type, m.amount, m.reason])).toEqual([['sale', 25, '12']]);
    // It ends as a checkout does: a receipt record with each tender, and the receipt printed.
    const [record] = useReceiptsStore.getState().receipts;
    expect(record).toMatchObject({ orderId: 'A-0012', serverOrderId: '12', total: 55, subtotal: 45.45, taxAmount: 4.55, tipAmount: 5 });
    expect(record?.payments.map((p) => [p.method, p.amount])).toEqual([['cash', 25], ['card', 30]]);
    expect(record?.items).toEqual([{ name: 'Club sandwich', qty: 2, price: 12.5 }, { name: 'Soup', qty: 1, price: 20.45 }]);
    expect(print).toHaveBeenCalledOnce();
    expect(print.mock.calls[0]?.[0]).toMatchObject({ orderNumber: 'A-0012', total: 55, tipAmount: 5, paymentMethod: 'card', amountPaid: 55, changeDue: 0 });
  });

  it('opens the drawer with the receipt when cash was taken and the kick is on', async () => {
    act(() => {
      useSettingsStore.getState().setFeature('cashDrawer', true);
      useSettingsStore.getState().setPrinter({ cashDrawerKick: true });
    });
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: ORDER });
    vi.spyOn(posApi, 'chargeOrder').mockResolvedValue({ ok: true, data: {} });
    const router = open('12');
    await screen.findByText('Items purchased');
    addPayment('10');
    fireEvent.click(screen.getByRole('button', { name: 'Card' }));
    addPayment('');
    fireEvent.click(screen.getByRole('button', { name: 'Finalize $50.00' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/receipts'));
    expect(print.mock.calls[0]?.[0]).toMatchObject({ kickDrawer: true, paymentMethod: 'card', amountPaid: 50 });
  });

  it('debits a gift-card tender on the back office before the payment, and stops when the card is refused', async () => {
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: ORDER });
    const charge = vi.spyOn(posApi, 'chargeOrder').mockResolvedValue({ ok: true, data: {} });
    const redeem = vi.spyOn(serverCalls, 'redeemGiftCard')
      .mockRejectedValueOnce({ status: 422, code: 'VALIDATION', message: 'Gift card HLC-1000-0002 holds only 7.50', cause: null })
      .mockResolvedValueOnce({ balance: 0 });
    open('12');
    await screen.findByText('Items purchased');
    fireEvent.click(screen.getByRole('button', { name: 'Gift Card' }));
    addPayment('10');
    expect(toast.error).toHaveBeenCalledWith('Enter the gift card code.');
    fireEvent.change(screen.getByLabelText('Gift card code'), { target: { value: ' HLC-1000-0002 ' } });
    addPayment('7.5');
    fireEvent.click(screen.getByRole('button', { name: 'Cash' }));
    addPayment('');
    expect(screen.getByText('Gift Card HLC-1000-0002')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Finalize $50.00' }));
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith('Gift card HLC-1000-0002 holds only 7.50'));
    expect(charge).not.toHaveBeenCalled();
    expect(useCashDrawerStore.getState().movements).toEqual([]);

    await waitFor(() => expect(screen.getByRole('button', { name: 'Finalize $50.00' })).toBeEnabled());
    fireEvent.click(screen.getByRole('button', { name: 'Finalize $50.00' }));
    await waitFor(() => expect(charge).toHaveBeenCalledWith(12, { payment_method: 'cash', amount_paid: 50 }));
    expect(redeem).toHaveBeenLastCalledWith('HLC-1000-0002', { amount: 7.5 });
    expect(useCashDrawerStore.getState().movements.map((m) => [m.type, m.amount])).toEqual([['sale', 42.5]]);
  });

  it('reports a refused charge with the fixed text and stays', async () => {
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: ORDER });
    vi.spyOn(posApi, 'chargeOrder').mockResolvedValue({ ok: false, error: { status: 409, code: 'UNKNOWN', message: 'Order A-0012 is already paid', cause: undefined } });
    const router = open('12');
    await screen.findByText('Items purchased');
    addPayment('');
    fireEvent.click(screen.getByRole('button', { name: 'Finalize $50.00' }));
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith('Payment failed. Please try again.'));
    expect(router.state.location.pathname).toBe('/payment/12');
  });

  it.each([
    ['paid', 'Order #A-0012 is paid: it cannot be charged again.'],
    ['refunded', 'Order #A-0012 is refunded: it cannot be charged again.'],
    ['voided', 'Order #A-0012 is voided: it cannot be charged again.'],
  ])('refuses a %s order before sending anything', async (status, text) => {
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: { ...ORDER, status } });
    const charge = vi.spyOn(posApi, 'chargeOrder');
    open('12');
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    addPayment('50');
    expect(screen.getByRole('button', { name: 'Finalize $50.00' })).toBeDisabled();
    expect(charge).not.toHaveBeenCalled();
  });

  it('clears the cart whose order it settled, as checkout does', async () => {
    act(() => useCartStore.setState({ items: [line({ productId: 1, name: 'Club sandwich', unitPrice: 25, quantity: 2 })], serverOrderId: 12 }));
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: { ...ORDER, status: 'pending' } });
    const charge = vi.spyOn(posApi, 'chargeOrder').mockResolvedValue({ ok: true, data: { status: 'paid' } });
    const router = open('12');
    await screen.findByText('2x Club sandwich');
    fireEvent.click(screen.getByRole('button', { name: 'Card' }));
    addPayment('50');
    fireEvent.click(screen.getByRole('button', { name: 'Finalize $50.00' }));
    await waitFor(() => expect(router.state.location.pathname).toBe('/receipts'));
    expect(charge).toHaveBeenCalledOnce();
    expect(useCartStore.getState()).toMatchObject({ items: [], serverOrderId: null });
  });
});
