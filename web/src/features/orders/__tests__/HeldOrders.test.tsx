import { act, fireEvent, screen, within } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { posApi } from '@/api/posApi';
import { failed, ok, renderAt, signIn } from '@/test/renderScreen';
import { useCartStore } from '@/stores/cart/cartStore';
import { useHeldOrdersStore, type HeldOrder } from '@/stores/heldOrders';
import { SALE_BUSY, useSaleWorkStore } from '@/stores/saleWork';
import HeldOrders, { CART_BUSY } from '../HeldOrders';
import { RELEASE_ITEM_ERROR, RESUME_ERROR } from '../heldOrdersWorkflow';

vi.mock('@/api/posApi', async (importOriginal) => ({
  ...(await importOriginal<typeof import('@/api/posApi')>()),
  posApi: { getHeldOrders: vi.fn() },
}));
vi.mock('@/components/frame/ScreenLayout', async () => import('@/test/screenLayoutMock'));
vi.mock('sonner', () => ({ toast: { success: vi.fn(), error: vi.fn() } }));
const api = vi.mocked(posApi);

const local = (extra: Partial<HeldOrder> = {}): HeldOrder => ({
  id: 'held_aaaa1111', label: 'Window seat', createdAt: '2026-01-02T10:00:00Z',
  items: [{ id: '12::', name: 'Latte', price: 3.5, quantity: 3 }, { id: '7', name: 'Scone', price: 2, quantity: 1 }],
  ...extra,
});
const serverOrder = (extra: Record<string, unknown> = {}) => ({
  id: 41, orderNumber: 'A-0041', customerName: 'Ana', total: 9.5, createdAt: '2026-01-02T10:00:00Z',
  items: [{ menuItemId: 3, name: 'Tea', quantity: 2, unitPrice: 2.5 }], ...extra,
});

async function show() {
  renderAt('/held-orders', '/held-orders', <HeldOrders />);
  await act(async () => {});
}
const lines = () => useCartStore.getState().items.map((l) => [l.productId, l.name, l.quantity, l.unitPrice]);

beforeEach(() => {
  localStorage.clear();
  signIn('cashier');
  useCartStore.getState().clearCart();
  useHeldOrdersStore.setState({ orders: [] });
  api.getHeldOrders.mockReset();
  api.getHeldOrders.mockImplementation(() => ok({ orders: [] }));
});

describe('held orders', () => {
  it('says when nothing is held, and a failing server list is silent', async () => {
    api.getHeldOrders.mockImplementation(() => failed());
    await show();
    expect(screen.getByRole('heading', { name: 'No held orders' })).toBeInTheDocument();
    expect(toast.error).not.toHaveBeenCalled();
  });

  it('asks the server again every 15 s while shown', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'setInterval', 'clearInterval'] });
    try {
      await show();
      expect(api.getHeldOrders).toHaveBeenCalledTimes(1);
      await act(async () => vi.advanceTimersByTime(14_999));
      expect(api.getHeldOrders).toHaveBeenCalledTimes(1);
      await act(async () => vi.advanceTimersByTime(1));
      expect(api.getHeldOrders).toHaveBeenCalledTimes(2);
    } finally {
      vi.useRealTimers();
    }
  });

  it('lists server entries and local orders with their details', async () => {
    api.getHeldOrders.mockImplementation(() => ok({ data: { data: [serverOrder(), serverOrder({ id: 42, orderNumber: 'A-0042', customerName: undefined })] } }));
    useHeldOrdersStore.setState({ orders: [local({ tableNumber: '4', note: 'No rush' }), local({ id: 'held_b', label: 'Bar' })] });
    await show();
    const server = within(await screen.findByRole('region', { name: 'Server' }));
    expect(server.getByText('#A-0041')).toBeInTheDocument();
    expect(server.getByText(/^Ana · \$9\.50 · /)).toBeInTheDocument();
    expect(server.getByText(/^Guest · /)).toBeInTheDocument();
    const localList = within(screen.getByRole('region', { name: 'Local' }));
    expect(localList.getAllByText(/Window seat|Bar/).map((n) => n.textContent)).toEqual(['Window seat', 'Bar']);
    expect(localList.getByText(/^2 items · .* · Table 4$/)).toBeInTheDocument();
    expect(localList.getByText('No rush')).toHaveClass('held-note');
  });

  it('releases a local order into the cart one unit at a time, with its table, and goes to the terminal', async () => {
    useCartStore.getState().addItem({ id: 9, productId: 9, name: 'Juice', unitPrice: 4, price: 4 });
    useHeldOrdersStore.setState({ orders: [local({ tableNumber: '4' })] });
    await show();
    fireEvent.click(screen.getByRole('button', { name: 'Release' }));
    expect(lines()).toEqual([[9, 'Juice', 1, 4], [12, 'Latte', 3, 3.5], [7, 'Scone', 1, 2]]);
    expect(useCartStore.getState().tableNumber).toBe('4');
    expect(useHeldOrdersStore.getState().orders).toEqual([]);
    expect(toast.success).toHaveBeenCalledWith('Released Window seat');
    expect(screen.getByTestId('where')).toHaveTextContent(/^\/\?table=4$/);
  });

  it('goes to the plain terminal for an order without a table', async () => {
    useHeldOrdersStore.setState({ orders: [local()] });
    await show();
    fireEvent.click(screen.getByRole('button', { name: 'Release' }));
    expect(useCartStore.getState().tableNumber).toBeNull();
    expect(screen.getByTestId('where')).toHaveTextContent(/^\/$/);
  });

  it('keeps everything when an item cannot be restored', async () => {
    useHeldOrdersStore.setState({ orders: [local({ items: [{ id: '3', name: 'Tea', price: 1, quantity: 1 }, { id: 'abc', name: 'Odd', price: 1, quantity: 1 }] })] });
    await show();
    fireEvent.click(screen.getByRole('button', { name: 'Release' }));
    expect(toast.error).toHaveBeenCalledWith(RELEASE_ITEM_ERROR);
    expect(lines()).toEqual([]);
    expect(useHeldOrdersStore.getState().orders).toHaveLength(1);
  });

  it('discards a local order at once', async () => {
    useHeldOrdersStore.setState({ orders: [local()] });
    await show();
    fireEvent.click(screen.getByRole('button', { name: 'Discard' }));
    expect(useHeldOrdersStore.getState().orders).toEqual([]);
    expect(screen.getByRole('heading', { name: 'No held orders' })).toBeInTheDocument();
  });

  it('resumes a server order into an empty cart under its server id, sending nothing', async () => {
    api.getHeldOrders.mockImplementation(() => ok([serverOrder()]));
    await show();
    fireEvent.click(await screen.findByRole('button', { name: 'Resume' }));
    expect(useCartStore.getState().serverOrderId).toBe(41);
    expect(lines()).toEqual([[3, 'Tea', 2, 2.5]]);
    expect(toast.success).toHaveBeenCalledWith('Resumed order #A-0041');
    expect(api.getHeldOrders).toHaveBeenCalledTimes(1);
    expect(screen.getByTestId('where')).toHaveTextContent(/^\/$/);
  });

  it('resumes an order without items as just its server id', async () => {
    api.getHeldOrders.mockImplementation(() => ok([serverOrder({ items: undefined })]));
    await show();
    fireEvent.click(await screen.findByRole('button', { name: 'Resume' }));
    expect([useCartStore.getState().serverOrderId, lines()]).toEqual([41, []]);
  });

  it.each([
    ['an order id that is not a number', serverOrder({ id: 'h-1' }), RESUME_ERROR],
    ['a line without a menu item', serverOrder({ items: [{ name: 'Tea', quantity: 1 }] }), RESUME_ERROR],
  ])('refuses to resume %s', async (_what, entry, message) => {
    api.getHeldOrders.mockImplementation(() => ok([entry]));
    await show();
    fireEvent.click(await screen.findByRole('button', { name: 'Resume' }));
    expect(toast.error).toHaveBeenCalledWith(message);
    expect([useCartStore.getState().serverOrderId, lines()]).toEqual([null, []]);
  });

  it('never mixes a server order with other lines', async () => {
    api.getHeldOrders.mockImplementation(() => ok([serverOrder()]));
    useHeldOrdersStore.setState({ orders: [local()] });
    useCartStore.getState().addItem({ id: 9, productId: 9, name: 'Juice', unitPrice: 4, price: 4 });
    await show();
    fireEvent.click(await screen.findByRole('button', { name: 'Resume' }));
    expect(toast.error).toHaveBeenLastCalledWith(CART_BUSY);
    expect(useCartStore.getState().serverOrderId).toBeNull();

    useCartStore.setState({ items: [], serverOrderId: 41 });
    fireEvent.click(screen.getByRole('button', { name: 'Release' }));
    expect(toast.error).toHaveBeenLastCalledWith(CART_BUSY);
    expect(useHeldOrdersStore.getState().orders).toHaveLength(1);
  });

  it('brings nothing back while a charge holds the sale', async () => {
    api.getHeldOrders.mockImplementation(() => ok([serverOrder()]));
    useHeldOrdersStore.setState({ orders: [local()] });
    const release = useSaleWorkStore.getState().begin('charge');
    try {
      await show();
      fireEvent.click(await screen.findByRole('button', { name: 'Resume' }));
      expect(toast.error).toHaveBeenLastCalledWith(SALE_BUSY.charge);
      fireEvent.click(screen.getByRole('button', { name: 'Release' }));
      expect(toast.error).toHaveBeenLastCalledWith(SALE_BUSY.charge);
      expect(useHeldOrdersStore.getState().orders).toHaveLength(1);
      expect([useCartStore.getState().serverOrderId, useCartStore.getState().items]).toEqual([null, []]);
    } finally {
      release?.();
    }
  });
});
