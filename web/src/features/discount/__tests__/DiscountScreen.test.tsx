import { act, fireEvent, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { posApi } from '@/api/posApi';
import { eventually } from '@/test/eventually';
import { failed, ok, renderAt, signIn } from '@/test/renderScreen';
import DiscountScreen from '../index';
import { INVALID_ORDER, UNKNOWN_SUBTOTAL } from '../discountWorkflow';

vi.mock('@/api/posApi', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/api/posApi')>()),
  posApi: { applyDiscount: vi.fn(), getOrder: vi.fn() },
}));
vi.mock('@/components/frame/ScreenLayout', async () => import('@/test/screenLayoutMock'));
vi.mock('sonner', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
const api = vi.mocked(posApi);

const show = (orderId = '12') => renderAt(`/discount/${orderId}`, '/discount/:orderId', <DiscountScreen />, ['/orders']);
const type = (value: string) => fireEvent.change(screen.getByRole('spinbutton'), { target: { value } });
/** Presses the button once it takes presses again: the one before may still be settling. */
async function apply(name: string) {
  await eventually(() => expect(screen.getByRole('button', { name })).toBeEnabled());
  fireEvent.click(screen.getByRole('button', { name }));
  await act(async () => {});
}

beforeEach(() => {
  localStorage.clear();
  signIn('cashier', { maxDiscountPct: 20 });
  api.applyDiscount.mockReset();
  api.getOrder.mockReset();
  api.applyDiscount.mockImplementation(() => ok({}));
  api.getOrder.mockImplementation(() => ok({ id: 12, subtotal: 40, total: 43.2 }));
});

describe('the discount screen', () => {
  it('asks for a manager without the right', () => {
    signIn('cashier', { canApplyDiscount: false });
    show();
    expect(screen.getByText("You don't have permission to apply discounts. A manager or store manager must sign in.")).toBeInTheDocument();
  });

  it('labels its button by mode and enables it only for a value above 0', () => {
    show();
    expect(screen.getByText('Order #12')).toBeInTheDocument();
    expect(screen.getByRole('spinbutton', { name: 'Discount %' })).toHaveAttribute('placeholder', '10');
    expect(screen.getByRole('button', { name: 'Apply 0%' })).toBeDisabled();
    type('15');
    expect(screen.getByRole('button', { name: 'Apply 15%' })).toBeEnabled();
    fireEvent.click(screen.getByRole('button', { name: 'Flat amount' }));
    expect(screen.getByRole('spinbutton', { name: 'Amount' })).toHaveAttribute('placeholder', '5.00');
    expect(screen.getByRole('button', { name: 'Apply $15.00' })).toBeEnabled();
    type('0');
    expect(screen.getByRole('button', { name: 'Apply $0.00' })).toBeDisabled();
  });

  it('applies a percentage within the limit and goes one step back', async () => {
    show('12.5');
    type('20');
    await apply('Apply 20%');
    await eventually(() => expect(api.applyDiscount).toHaveBeenCalledWith(12, { discount_type: 'percent', discount_value: 20 }));
    await eventually(() => expect(toast.success).toHaveBeenCalledWith('Discount applied'));
    await eventually(() => expect(screen.getByTestId('where')).toHaveTextContent('/orders'));
  });

  it('applies once when pressed twice at once', async () => {
    let answer: (value: { ok: true; data: object }) => void = () => {};
    api.applyDiscount.mockImplementation(() => new Promise((resolve) => { answer = resolve; }));
    show();
    type('10');
    const button = screen.getByRole('button', { name: 'Apply 10%' });
    fireEvent.click(button);
    fireEvent.click(button);
    await eventually(() => expect(api.applyDiscount).toHaveBeenCalled());
    answer({ ok: true, data: {} });
    await eventually(() => expect(toast.success).toHaveBeenCalledWith('Discount applied'));
    expect(api.applyDiscount).toHaveBeenCalledTimes(1);
  });

  it('refuses 25 % over a limit of 20 before any request', async () => {
    show();
    type('25');
    await apply('Apply 25%');
    await eventually(() => expect(toast.error).toHaveBeenCalledWith('Your discount limit is 20%'));
    expect(api.applyDiscount).not.toHaveBeenCalled();
  });

  it('sends 150 % as 100 for an operator without a limit', async () => {
    signIn('manager', { maxDiscountPct: 0 });
    show();
    type('150');
    await apply('Apply 150%');
    await eventually(() => expect(api.applyDiscount).toHaveBeenCalledWith(12, { discount_type: 'percent', discount_value: 100 }));
  });

  it('holds a limited flat discount to the same share of the subtotal', async () => {
    show();
    fireEvent.click(screen.getByRole('button', { name: 'Flat amount' }));
    type('9');
    await apply('Apply $9.00');
    await eventually(() => expect(toast.error).toHaveBeenCalledWith('Your discount limit is 20%'));
    type('8');
    await apply('Apply $8.00');
    expect(api.getOrder).toHaveBeenCalledWith(12);
    await eventually(() => expect(api.applyDiscount).toHaveBeenCalledWith(12, { discount_type: 'flat', discount_value: 8 }));
  });

  it('refuses a limited flat discount when the order cannot be read', async () => {
    api.getOrder.mockImplementation(() => failed(404));
    show();
    fireEvent.click(screen.getByRole('button', { name: 'Flat amount' }));
    type('1');
    await apply('Apply $1.00');
    await eventually(() => expect(toast.error).toHaveBeenCalledWith(UNKNOWN_SUBTOTAL));
    expect(api.applyDiscount).not.toHaveBeenCalled();
  });

  it.each([
    ['the current order without a cart order', 'current', INVALID_ORDER],
  ])('refuses %s', async (_what, orderId, message) => {
    show(orderId);
    type('5');
    await apply('Apply 5%');
    await eventually(() => expect(toast.error).toHaveBeenCalledWith(message));
  });

  it('reports a refused discount with its fixed text and stays', async () => {
    api.applyDiscount.mockImplementation(() => failed(409));
    show();
    type('5');
    await apply('Apply 5%');
    await eventually(() => expect(toast.error).toHaveBeenCalledWith('Could not apply discount'));
    expect(screen.getByTestId('where')).toHaveTextContent('/discount/12');
  });
});
