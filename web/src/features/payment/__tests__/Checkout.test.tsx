import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import QRCode from 'qrcode';
import { posApi } from '@/api/posApi';
import { useCartStore } from '@/stores/cart/cartStore';
import { useReceiptsStore } from '@/stores/receipts';
import { useSaleWorkStore } from '@/stores/saleWork';
import { useSettingsStore } from '@/stores/settings';
import { Checkout } from '../Checkout';
import { line } from './fixtures';
import { renderAt, resetStores } from './render';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn(), warning: vi.fn() } }));
vi.mock('qrcode', () => ({ default: { toCanvas: vi.fn(() => Promise.resolve()) } }));

const confirmButton = () => screen.getByRole('button', { name: /^Confirm Payment/ });
const open = (lines = [line({ productId: 1, name: 'Club sandwich', unitPrice: 12.34 })], over = {}) => {
  act(() => useCartStore.setState({ items: lines, ...over }));
  return renderAt('/payment', '/payment', <Checkout />);
};

beforeEach(() => {
  resetStores();
  vi.mocked(toast.error).mockReset();
});

describe('checkout screen', () => {
  it('sends an empty cart back to the terminal', async () => {
    const router = renderAt('/payment', '/payment', <Checkout />);
    await waitFor(() => expect(router.state.location.pathname).toBe('/'));
  });

  it('opens on card with the amounts and the labelled tax', () => {
    act(() => useSettingsStore.getState().setTaxRate(0.0825));
    open([line({ productId: 1, name: 'Club sandwich', unitPrice: 10, quantity: 2 })]);
    expect(screen.getByText('2× Club sandwich')).toBeInTheDocument();
    expect(screen.getByText('Tax (8.25%)')).toBeInTheDocument();
    expect(screen.getByText('$1.65')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Card' })).toHaveAttribute('aria-pressed', 'true');
    expect(screen.getByText('Present card to terminal or tap to pay.')).toBeInTheDocument();
    expect(confirmButton()).toHaveTextContent('Confirm Payment · $21.65');
    expect(confirmButton()).toBeEnabled();
  });

  it('keeps cash disabled until the amount received covers the Total, then shows the change', () => {
    open();
    fireEvent.click(screen.getByRole('button', { name: 'Cash' }));
    const received = screen.getByLabelText('Amount received');
    expect(received).toHaveAttribute('placeholder', '$12.34');
    for (const text of ['', '0', '12.33']) {
      fireEvent.change(received, { target: { value: text } });
      expect(confirmButton()).toBeDisabled();
      expect(screen.queryByText(/^Change:/)).toBeNull();
    }
    fireEvent.change(received, { target: { value: '20' } });
    expect(confirmButton()).toBeEnabled();
    expect(screen.getByText('Change: $7.66')).toBeInTheDocument();
  });

  it('keeps QR pay disabled until the cashier confirms the payment', () => {
    open();
    fireEvent.click(screen.getByRole('button', { name: 'QR Pay' }));
    expect(confirmButton()).toBeDisabled();
    expect(screen.getByText(/Customer scans this code to pay/)).toHaveTextContent('Customer scans this code to pay $12.34. Confirm once payment notification arrives.');
    expect(vi.mocked(QRCode.toCanvas)).toHaveBeenLastCalledWith(
      expect.any(HTMLCanvasElement),
      expect.stringMatching(/^https:\/\/pay\.zorvu\.test\/checkout\?ref=local-[0-9a-z]+&amount=12\.34$/),
      { width: 220, margin: 2, color: { dark: '#000000', light: '#ffffff' }, errorCorrectionLevel: 'M' },
    );
    fireEvent.click(screen.getByRole('button', { name: 'Confirm payment' }));
    expect(screen.getByText('Payment confirmed - tap Charge to complete')).toBeInTheDocument();
    expect(confirmButton()).toBeEnabled();
  });

  it('copies the link, even past a refused clipboard, and says so for two seconds', async () => {
    vi.useFakeTimers({ shouldAdvanceTime: true });
    const writeText = vi.fn(() => Promise.reject(new Error('denied')));
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    try {
      open();
      fireEvent.click(screen.getByRole('button', { name: 'QR Pay' }));
      fireEvent.click(screen.getByRole('button', { name: 'Copy link' }));
      await screen.findByRole('button', { name: 'Copied' });
      expect(writeText).toHaveBeenCalledWith(expect.stringMatching(/^https:\/\/pay\.zorvu\.test\/checkout\?ref=local-/));
      await act(async () => { await vi.advanceTimersByTimeAsync(1900); });
      expect(screen.getByRole('button', { name: 'Copied' })).toBeInTheDocument();
      await act(async () => { await vi.advanceTimersByTimeAsync(200); });
      expect(screen.getByRole('button', { name: 'Copy link' })).toBeInTheDocument();
    } finally {
      vi.useRealTimers();
    }
  });

  it('has no tip without the tips feature, and a Tip row once one is chosen with it', () => {
    act(() => useSettingsStore.getState().setFeature('tips', false));
    open();
    expect(screen.queryByRole('region', { name: 'Tip' })).toBeNull();
    expect(screen.queryByText('Tip')).toBeNull();
    act(() => useSettingsStore.getState().setFeature('tips', true));
    expect(screen.queryByText('Tip', { selector: 'dt' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: /^10%/ }));
    expect(screen.getByText('Tip', { selector: 'dt' })).toBeInTheDocument();
    expect(confirmButton()).toHaveTextContent('$13.57');
  });

  it('links to the split of the current cart, and to multi-pay and the order split with a server order', () => {
    open();
    expect(screen.queryByRole('button', { name: 'Multi-pay' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Split Payment' }));
    expect(screen.getByText('at /split-bill/current')).toBeInTheDocument();
  });

  it('goes to the server order split and multi-pay when the cart continues one', () => {
    const router = open(undefined, { serverOrderId: 31 });
    fireEvent.click(screen.getByRole('button', { name: 'Multi-pay' }));
    expect(router.state.location.pathname).toBe('/payment/31');
  });

  it('records a card sale and opens the last receipt with a new cart', async () => {
    const create = vi.spyOn(posApi, 'createOrder').mockResolvedValue({ ok: true, data: { id: 8, orderId: 8 } });
    const charge = vi.spyOn(posApi, 'chargeOrder').mockResolvedValue({ ok: true, data: { status: 'paid' } });
    const router = open();
    const confirm = confirmButton();
    fireEvent.click(confirm);
    fireEvent.click(confirm);
    await waitFor(() => expect(router.state.location.pathname).toBe('/receipt'));
    expect(create).toHaveBeenCalledOnce();
    expect(create.mock.calls[0]?.[0]).toMatchObject({ location_id: 1, payment_method: 'card', type: 'takeaway' });
    expect(charge).toHaveBeenCalledWith(8, { payment_method: 'card', amount_paid: 12.34 });
    expect(useCartStore.getState().items).toEqual([]);
    expect(useReceiptsStore.getState().receipts[0]?.payments[0]).toMatchObject({ method: 'card', amount: 12.34 });
  });

  it('shows the failure, keeps the cart and lets the cashier try again', async () => {
    vi.spyOn(posApi, 'createOrder').mockResolvedValue({ ok: false, error: { status: 422, code: 'UNKNOWN', message: 'no', cause: undefined } });
    const router = open();
    fireEvent.click(confirmButton());
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith('Payment failed. Please try again.'));
    expect(router.state.location.pathname).toBe('/payment');
    expect(useCartStore.getState().items).toHaveLength(1);
    expect(useReceiptsStore.getState().receipts).toEqual([]);
    await waitFor(() => expect(confirmButton()).toBeEnabled());
  });

  it('holds the sale while its charge runs; finishing after the screen was left it clears only its own cart and moves nobody', async () => {
    let answer: (value: { ok: true; data: unknown }) => void = () => undefined;
    vi.spyOn(posApi, 'createOrder').mockResolvedValue({ ok: true, data: { id: 8, orderId: 8 } });
    const charge = vi.spyOn(posApi, 'chargeOrder').mockImplementation(() => new Promise((resolve) => { answer = resolve; }));
    const router = open(undefined, { serverOrderId: null });
    fireEvent.click(confirmButton());
    await waitFor(() => expect(charge).toHaveBeenCalledOnce());
    for (const name of ['← Back to POS', 'Split Payment']) expect(screen.getByRole('button', { name })).toBeDisabled();
    expect(screen.getByRole('button', { name: /Processing/ })).toBeDisabled();
    expect(useSaleWorkStore.getState().busy).toBe('charge');

    // The operator leaves by another road and rings up the next customer.
    act(() => void router.navigate('/orders'));
    const next = [line({ productId: 2, name: 'Flat white', unitPrice: 4.5 })];
    act(() => useCartStore.setState({ items: next }));
    await act(async () => answer({ ok: true, data: { status: 'paid' } }));
    await waitFor(() => expect(useSaleWorkStore.getState().busy).toBeNull());
    expect(useReceiptsStore.getState().receipts).toHaveLength(1);
    expect(useCartStore.getState().items).toBe(next);
    expect(router.state.location.pathname).toBe('/orders');
  });

  it('refuses to charge a cart whose server order is already paid', async () => {
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({
      ok: true,
      data: { id: 31, orderNumber: 'A-0031', status: 'paid', subtotal: 12.34, tax: 0, total: 12.34, items: [{ id: 1, name: 'Club sandwich', price: 12.34, quantity: 1 }] },
    });
    const charge = vi.spyOn(posApi, 'chargeOrder');
    open(undefined, { serverOrderId: 31 });
    expect(await screen.findByRole('alert')).toHaveTextContent('Order #A-0031 is paid: it cannot be charged again.');
    expect(confirmButton()).toBeDisabled();
    expect(charge).not.toHaveBeenCalled();
  });
});
