import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { toast } from 'sonner';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { posApi } from '@/api/posApi';
import { useCartStore } from '@/stores/cart/cartStore';
import SplitBill from '../SplitBill';
import { line } from './fixtures';
import { renderAt, resetStores } from './render';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn(), warning: vi.fn() } }));

const LINES = [
  line({ productId: 1, name: 'Espresso', unitPrice: 2.8, quantity: 2 }),
  line({ productId: 3, name: 'Flat White', unitPrice: 3.9 }),
  line({ productId: 7, name: 'Scone', unitPrice: 3.3 }),
];
const SERVER_ORDER = { id: 40, items: [{ id: 4001, menuItemId: 1 }, { id: 4002, menuItemId: 3 }, { id: 4003, menuItemId: 7 }] };
const open = (path: string, serverOrderId: number | null = null) => {
  act(() => useCartStore.setState({ items: LINES, serverOrderId }));
  return renderAt('/split-bill/:orderId', path, <SplitBill />);
};
const press = (name: string) => fireEvent.click(screen.getByRole('button', { name }));

beforeEach(() => {
  resetStores();
  vi.mocked(toast.error).mockReset();
  vi.mocked(toast.success).mockReset();
});

describe('split bill', () => {
  it('splits locally when there is no server order, and goes back', async () => {
    const split = vi.spyOn(posApi, 'splitOrder');
    const router = open('/split-bill/current');
    expect(screen.getByText('Order #current')).toBeInTheDocument();
    press('Confirm Split');
    await waitFor(() => expect(router.state.location.pathname).toBe('/previous'));
    expect(toast.success).toHaveBeenCalledWith('Split into 2 tickets (local)');
    expect(split).not.toHaveBeenCalled();
  });

  it('counts from 2 up, with even shares and the amount fields reset', () => {
    open('/split-bill/current');
    expect(screen.getByText('Even split: $6.40')).toBeInTheDocument();
    press('Fewer splits');
    expect(screen.getByLabelText('Number of splits')).toHaveTextContent('2');
    press('More splits');
    expect(screen.getByText('Even split: $4.27')).toBeInTheDocument();
    press('By amount');
    expect(screen.getAllByRole('spinbutton').map((field) => (field as HTMLInputElement).value)).toEqual(['4.26', '4.26', '4.28']);
    fireEvent.change(screen.getByLabelText('Split 1'), { target: { value: '5' } });
    expect(screen.getByText('Sum: $13.54 / $12.80')).toBeInTheDocument();
    press('By items');
    expect(screen.getByText('Tap items in the Terminal to assign to a split; switch to "By seat" for full assignment.')).toBeInTheDocument();
  });

  it('asks the server to split four seats of which two hold lines', async () => {
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: SERVER_ORDER });
    const split = vi.spyOn(posApi, 'splitOrder').mockResolvedValue({ ok: true, data: {} });
    const router = open('/split-bill/40', 40);
    press('More splits');
    press('More splits');
    fireEvent.change(screen.getByLabelText('Seat for Espresso'), { target: { value: '4' } });
    fireEvent.change(screen.getByLabelText('Seat for Scone'), { target: { value: '4' } });
    expect(screen.getByRole('region', { name: 'Seat 4' })).toHaveTextContent('$8.90');
    press('Confirm Split');
    await waitFor(() => expect(router.state.location.pathname).toBe('/previous'));
    expect(split).toHaveBeenCalledWith(40, { parts: 4, splits: [[4002], [4001, 4003]] });
    expect(toast.success).toHaveBeenCalledWith('Split into 4 tickets');
  });

  it.each([
    ['every line in one seat', SERVER_ORDER, false, 'Assign items to at least two splits before confirming.'],
    ['a line the server order does not have', { id: 40, items: [{ id: 4001, menuItemId: 1 }] }, true, 'Sync this order before splitting by item.'],
  ])('sends nothing with %s', async (_name, reply, moveOne, message) => {
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: reply });
    const split = vi.spyOn(posApi, 'splitOrder');
    open('/split-bill/40', 40);
    if (moveOne) fireEvent.change(screen.getByLabelText('Seat for Scone'), { target: { value: '2' } });
    press('Confirm Split');
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith(message));
    expect(split).not.toHaveBeenCalled();
  });

  it('says the split failed when the server refuses it', async () => {
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: SERVER_ORDER });
    vi.spyOn(posApi, 'splitOrder').mockResolvedValue({ ok: false, error: { status: 409, code: 'UNKNOWN', message: 'paid', cause: undefined } });
    const router = open('/split-bill/40', 40);
    fireEvent.change(screen.getByLabelText('Seat for Scone'), { target: { value: '2' } });
    press('Confirm Split');
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith('Failed to split order'));
    expect(router.state.location.pathname).toBe('/split-bill/40');
  });

  it('refuses to split an order that is already paid, before sending anything', async () => {
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: { ...SERVER_ORDER, orderNumber: 'A-0040', status: 'paid' } });
    const split = vi.spyOn(posApi, 'splitOrder');
    open('/split-bill/40', 40);
    press('Confirm Split');
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith('Order #A-0040 is paid: it cannot be charged again.'));
    expect(split).not.toHaveBeenCalled();
  });
});
