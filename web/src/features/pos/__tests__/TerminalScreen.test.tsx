import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { toast } from 'sonner';
import { afterEach, beforeEach, describe, expect, it, onTestFinished, vi } from 'vitest';
import { posApi } from '@/api';
import { useCartStore } from '@/stores/cart/cartStore';
import type { OrderCreatePayload } from '@/stores/cart/orderPayload';
import { REPLACED_NOT_CLOSED, REPLACED_REASON } from '@/stores/cart/replacedOrder';
import { useHeldOrdersStore } from '@/stores/heldOrders';
import { useSettingsStore } from '@/stores/settings';
import { TAB_HOLD_REFUSED } from '../useOrderActions';
import { item, line } from './fixtures';
import { renderTerminal, resetStores } from './renderTerminal';

vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

const tile = (name: string) => screen.getByRole('button', { name: new RegExp(`^${name}`) });
const panel = () => within(screen.getByRole('complementary', { name: 'Current order' }));
const cartLines = () => useCartStore.getState().items.map((l) => [l.name, l.quantity]);
const press = (name: string) => fireEvent.click(screen.getByRole('button', { name }));

beforeEach(() => {
  resetStores();
  vi.mocked(toast.error).mockReset();
  vi.mocked(toast.success).mockReset();
});
afterEach(() => resetStores());

describe('product tiles', () => {
  it('show name, SKU, price and stock, the count as the inventory feature allows', async () => {
    renderTerminal();
    const espresso = await screen.findByRole('button', { name: /^Espresso/ });
    expect(espresso).toHaveTextContent('cof-001');
    expect(espresso).toHaveTextContent('$2.80');
    expect(espresso).toHaveTextContent('500 in stock');
    expect(tile('Flat White')).toHaveTextContent('2.5 in stock');
    expect(tile('Earl Grey')).toHaveTextContent('1.235 in stock');
    expect(tile('Lemonade')).not.toHaveTextContent('in stock');
    act(() => useSettingsStore.getState().setFeature('inventory', false));
    expect(screen.queryByText(/in stock/)).toBeNull();
  });

  it('an unavailable item is disabled, labelled and never added', async () => {
    renderTerminal();
    const bread = await screen.findByRole('button', { name: /^Banana Bread/ });
    expect(bread).toBeDisabled();
    expect(bread).toHaveClass('unavailable');
    expect(bread).toHaveTextContent('Unavailable');
    fireEvent.click(bread);
    expect(useCartStore.getState().items).toHaveLength(0);
  });

  it('shows the resolved image, or the first letter in upper case without one', async () => {
    renderTerminal('/', [item('1', 'mocha', {}), item('2', 'Tart', { image: 'data:image/png;base64,AAAA' })]);
    expect(await screen.findByText('M')).toBeInTheDocument();
    const image = tile('Tart').querySelector('img');
    expect(image).toHaveAttribute('src', 'data:image/png;base64,AAAA');
    expect(image).toHaveAttribute('loading', 'lazy');
  });

  it('adds a line per product and raises its quantity on the next press', async () => {
    renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    fireEvent.click(tile('Lemonade'));
    fireEvent.click(tile('Espresso'));
    expect(cartLines()).toEqual([['Espresso', 2], ['Lemonade', 1]]);
    expect(panel().getByText('$5.60')).toBeInTheDocument();
  });

  it.each([
    ['the conversion\'s message for an id that is no number', 'retail', () => undefined, 'Select a valid menu item before adding it.', 'x'],
    ['"Failed to add product" for a failure without a message', 'retail', () => { throw 'refused'; }, 'Failed to add product', '1'],
    ['"Failed to add item" outside retail', 'restaurant', () => { throw {}; }, 'Failed to add item', '1'],
  ])('a refused add shows %s', async (_case, profile, addItem, text, id) => {
    const realAddItem = useCartStore.getState().addItem;
    onTestFinished(() => {
      useCartStore.setState({ addItem: realAddItem });
    });
    act(() => {
      useSettingsStore.getState().setBusinessProfile(profile);
      if (id === '1') useCartStore.setState({ addItem });
    });
    renderTerminal('/', [item(id, 'Odd One')]);
    fireEvent.click(await screen.findByRole('button', { name: /^Odd One/ }));
    expect(toast.error).toHaveBeenCalledWith(text);
  });
});

describe('categories and search', () => {
  it('filter the grid together, and say so when nothing is left', async () => {
    renderTerminal();
    await screen.findByRole('button', { name: /^Espresso/ });
    const chips = within(screen.getByRole('group', { name: 'Categories' }));
    expect(chips.getAllByRole('button').map((b) => b.textContent)).toEqual(['All', 'Coffee', 'Drinks', 'Pastries', 'Tea']);
    expect(chips.getByRole('button', { name: 'All' })).toHaveAttribute('aria-pressed', 'true');

    fireEvent.click(chips.getByRole('button', { name: 'Coffee' }));
    expect(chips.getByRole('button', { name: 'Coffee' })).toHaveClass('selected');
    expect(screen.queryByRole('button', { name: /^Lemonade/ })).toBeNull();

    const search = screen.getByPlaceholderText('Search products...');
    fireEvent.change(search, { target: { value: ' COF-002 ' } });
    expect(screen.getByRole('button', { name: /^Flat White/ })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /^Espresso/ })).toBeNull();

    fireEvent.change(search, { target: { value: 'lemonade' } });
    expect(screen.getByText('No products found')).toBeInTheDocument();
    fireEvent.click(chips.getByRole('button', { name: 'All' }));
    expect(screen.getByRole('button', { name: /^Lemonade/ })).toBeInTheDocument();
  });

  it('a scanned barcode only filters: nothing is added', async () => {
    renderTerminal();
    const search = await screen.findByPlaceholderText('Search products...');
    fireEvent.change(search, { target: { value: '5000000000005' } });
    fireEvent.keyDown(search, { key: 'Enter' });
    expect(screen.getAllByRole('button', { name: /in stock|\$/ }).map((b) => b.textContent)).toHaveLength(1);
    expect(useCartStore.getState().items).toHaveLength(0);
  });

  it('names the catalogue items outside retail, and an empty catalogue finds nothing', async () => {
    act(() => useSettingsStore.getState().setBusinessProfile('restaurant'));
    renderTerminal('/', []);
    expect(await screen.findByText('No items found')).toBeInTheDocument();
    expect(screen.getByPlaceholderText('Search items...')).toBeInTheDocument();
  });
});

describe('a catalogue not read yet', () => {
  const reply = { ok: true as const, data: { items: [{ id: 1, name: 'Espresso', price: 2.8, sku: 'COF-001', category: 'Coffee', is_available: true }] } };

  it('says it is loading, then shows the tiles; never that there are no items', async () => {
    let answer!: (value: typeof reply) => void;
    vi.spyOn(posApi, 'getMenuItems').mockReturnValue(new Promise((done) => (answer = done)) as never);
    renderTerminal('/', null);
    await waitFor(() => expect(posApi.getMenuItems).toHaveBeenCalled());
    expect(screen.queryByText(/No (items|products) found/)).toBeNull();
    await act(async () => answer(reply));
    expect(await screen.findByRole('button', { name: /^Espresso/ })).toBeInTheDocument();
  });

  it('a failed read says why and offers to read again', async () => {
    vi.spyOn(posApi, 'getMenuItems')
      .mockResolvedValueOnce({ ok: false, error: { status: 0, code: 'NETWORK_ERROR', message: 'The back office did not answer' } } as never)
      .mockResolvedValueOnce(reply as never);
    renderTerminal('/', null);
    expect(await screen.findByText(/^The (items|products) could not be loaded$/)).toBeInTheDocument();
    expect(screen.getByText(/The back office did not answer/)).toBeInTheDocument();
    expect(screen.queryByText(/No (items|products) found/)).toBeNull();
    press('Try again');
    expect(await screen.findByRole('button', { name: /^Espresso/ })).toBeInTheDocument();
  });
});

describe('table from the route', () => {
  it.each([
    ['tables on, table 7 with its id', true, '/?table=7&table_id=70', 'Table 7', '7', 70],
    ['tables on, table 7 without an id', true, '/?table=7', 'Table 7', '7', null],
    ['tables on, no table key', true, '/', null, null, null],
    ['tables off, table 7', false, '/?table=7&table_id=70', null, null, null],
  ])('%s', async (_case, tables, path, shown, stored, tableId) => {
    act(() => {
      useSettingsStore.getState().setFeature('tables', tables);
      useCartStore.setState({ tableNumber: '3', tableId: 5, floorId: 2 });
    });
    renderTerminal(path);
    await screen.findByRole('heading', { name: 'Current Order' });
    await waitFor(() => expect(useCartStore.getState().tableNumber).toBe(stored));
    if (shown) expect(panel().getByText(shown)).toBeInTheDocument();
    else expect(panel().queryByText(/^Table/)).toBeNull();
    // The table's id follows its number: table 3's id never books the order on table 7.
    expect(useCartStore.getState().tableId).toBe(tableId);
    expect(useCartStore.getState().floorId).toBe(null);
  });

  it('keeps the table of lines rung up there, with its id, when the route names another', async () => {
    act(() => {
      useSettingsStore.getState().setFeature('tables', true);
      useCartStore.setState({ tableNumber: '3', tableId: 5 });
    });
    const router = renderTerminal('/?table=7&table_id=70');
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    act(() => void router.navigate('/?table=8&table_id=80'));
    await waitFor(() => expect(router.state.location.search).toBe('?table=7&table_id=70'));
    expect(useCartStore.getState()).toMatchObject({ tableNumber: '7', tableId: 70 });
  });
});

describe('a table\'s cart', () => {
  const withSoupForTable3 = () => act(() => {
    useSettingsStore.getState().setFeature('tables', true);
    useCartStore.setState({ tableNumber: '3', items: [line(7, { name: 'Tomato soup', unitPrice: 4.5, price: 4.5 })] });
  });

  it('refuses another table while it holds lines, and keeps its table', async () => {
    withSoupForTable3();
    const lines = useCartStore.getState().items;
    expect(lines).toHaveLength(1);
    renderTerminal('/?table=5');
    await screen.findByRole('heading', { name: 'Current Order' });
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith('Finish or hold the order for table 3 first.'));
    expect(useCartStore.getState()).toMatchObject({ tableNumber: '3', items: lines });
    expect(panel().getByText('Table 3')).toBeInTheDocument();
  });

  it('keeps its table with its lines on the terminal without a table', async () => {
    withSoupForTable3();
    renderTerminal('/');
    await screen.findByRole('heading', { name: 'Current Order' });
    expect(panel().getByText('Table 3')).toBeInTheDocument();
    expect(useCartStore.getState().tableNumber).toBe('3');
    expect(toast.error).not.toHaveBeenCalled();
  });
});

describe('current order lines', () => {
  it('starts empty', async () => {
    renderTerminal();
    expect(await panel().findByText('No items added yet')).toBeInTheDocument();
    expect(panel().getByText('Tap a product to add it')).toBeInTheDocument();
    expect(panel().queryByRole('button', { name: 'Clear' })).toBeNull();
    expect(panel().queryByText('Subtotal')).toBeNull();
    expect(panel().queryByRole('button', { name: /Charge/ })).toBeNull();
  });

  it('+ and − change the quantity, − at 1 and the cross remove the line', async () => {
    renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    fireEvent.click(tile('Lemonade'));
    press('Increase Espresso');
    press('Increase Espresso');
    expect(cartLines()).toEqual([['Espresso', 3], ['Lemonade', 1]]);
    expect(panel().getByText('$8.40')).toBeInTheDocument();
    press('Decrease Espresso');
    expect(cartLines()).toEqual([['Espresso', 2], ['Lemonade', 1]]);
    press('Decrease Lemonade');
    expect(cartLines()).toEqual([['Espresso', 2]]);
    await waitFor(() => expect(panel().queryByText('Lemonade')).toBeNull());
    press('Remove Espresso');
    expect(cartLines()).toEqual([]);
    expect(await panel().findByText('No items added yet')).toBeInTheDocument();
  });

  it('edits a line note through the note dialog', async () => {
    renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    press('+ Add note');
    const dialog = within(screen.getByRole('dialog', { name: 'Note for Espresso' }));
    fireEvent.change(dialog.getByPlaceholderText('Type a note...'), { target: { value: 'extra hot ' } });
    fireEvent.click(dialog.getByRole('button', { name: 'Save' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(useCartStore.getState().items[0]?.notes).toBe('extra hot ');

    press('Note: extra hot');
    const again = within(screen.getByRole('dialog', { name: 'Note for Espresso' }));
    expect(again.getByPlaceholderText('Type a note...')).toHaveValue('extra hot ');
    fireEvent.change(again.getByPlaceholderText('Type a note...'), { target: { value: 'changed my mind' } });
    fireEvent.click(again.getByRole('button', { name: 'Cancel' }));
    expect(useCartStore.getState().items[0]?.notes).toBe('extra hot ');

    press('Note: extra hot');
    fireEvent.change(screen.getByPlaceholderText('Type a note...'), { target: { value: '' } });
    press('Save');
    expect(useCartStore.getState().items[0]?.notes).toBe('');
    expect(panel().getByRole('button', { name: '+ Add note' })).toBeInTheDocument();
  });

  it('shows Subtotal, the terminal tax with its rounded rate, the Total and the Charge amount', async () => {
    act(() => useSettingsStore.getState().setTaxRate(0.0825));
    renderTerminal('/', [item('1', 'Plain', { price: 10 }), item('2', 'Taxed', { price: 10, taxRate: 20 })]);
    fireEvent.click(await screen.findByRole('button', { name: /^Plain/ }));
    expect(panel().getByText('Subtotal').nextSibling).toHaveTextContent('$10.00');
    expect(panel().getByText('Tax (8.25%)').nextSibling).toHaveTextContent('$0.83');
    expect(panel().getByText('Total').nextSibling).toHaveTextContent('$10.83');
    expect(panel().getByRole('button', { name: 'Charge $10.83' })).toBeInTheDocument();
    // A line taxed at its own rate is not taxed again at the terminal's.
    fireEvent.click(tile('Taxed'));
    // The taxed item at its own 20 %, the plain one at the terminal's 8.25 %: no one rate to name.
    expect(panel().getByText('Subtotal').nextSibling).toHaveTextContent('$20.00');
    expect(panel().getByText('Tax').nextSibling).toHaveTextContent('$2.83');
    expect(panel().getByRole('button', { name: 'Charge $22.83' })).toBeInTheDocument();
  });

  it('formats every amount in the settings currency', async () => {
    act(() => useSettingsStore.setState({ currency: 'EUR', taxRate: 0 }));
    renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    expect(tile('Espresso')).toHaveTextContent('€2.80');
    expect(panel().getByRole('button', { name: 'Charge €2.80' })).toBeInTheDocument();
  });
});

describe('clear', () => {
  it.each([
    ['confirming empties the cart', 'Clear', 0],
    ['cancelling keeps it', 'Cancel', 1],
  ])('%s', async (_case, button, left) => {
    renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    press('Clear');
    const dialog = within(screen.getByRole('dialog', { name: 'Clear order?' }));
    expect(dialog.getByText('All items will be removed from the current order.')).toBeInTheDocument();
    expect(dialog.getByRole('button', { name: 'Clear' })).toHaveClass('danger');
    fireEvent.click(dialog.getByRole('button', { name: button }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(useCartStore.getState().items).toHaveLength(left);
  });
});

describe('hold', () => {
  it('holds the lines under the table number and clears the cart', async () => {
    act(() => {
      useSettingsStore.getState().setFeature('tables', true);
      useCartStore.setState({ customerId: 9, customerName: 'Ada' });
    });
    renderTerminal('/?table=12&table_id=40');
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    fireEvent.click(tile('Espresso'));
    press('+ Add note');
    fireEvent.change(screen.getByPlaceholderText('Type a note...'), { target: { value: 'oat milk' } });
    press('Save');
    press('Hold');
    const [held] = useHeldOrdersStore.getState().orders;
    expect(held).toMatchObject({
      label: 'Table 12', tableNumber: '12', tableId: 40,
      items: [{ id: '1::', name: 'Espresso', price: 2.8, quantity: 2, notes: 'oat milk' }],
    });
    expect(toast.success).toHaveBeenCalledWith('Order held');
    expect(useCartStore.getState()).toMatchObject({ items: [], customerId: null, serverOrderId: null });
  });

  it('parks a cart that continues a server order on the back office, never as a second copy here', async () => {
    const held = vi.spyOn(posApi, 'holdOrder').mockResolvedValue({ ok: true, data: { id: 77, status: 'held' } });
    renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    act(() => useCartStore.getState().setServerOrderId(77));
    press('Hold');
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith('Order held'));
    expect(held).toHaveBeenCalledWith(77, {});
    expect(useHeldOrdersStore.getState().orders).toEqual([]);
    expect(useCartStore.getState().items).toEqual([]);
  });

  it('refuses to hold a continued tab with new lines, keeping them; a failed park keeps the cart', async () => {
    const held = vi.spyOn(posApi, 'holdOrder').mockResolvedValue({ ok: false, error: { status: 0, code: 'NETWORK_ERROR', message: 'offline' } } as never);
    renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    act(() => useCartStore.getState().setServerOrderId(77));
    press('Hold');
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith('Failed to hold order'));
    fireEvent.click(tile('Lemonade'));
    press('Hold');
    expect(toast.error).toHaveBeenLastCalledWith(TAB_HOLD_REFUSED);
    expect(held).toHaveBeenCalledTimes(1);
    expect(cartLines()).toEqual([['Espresso', 1], ['Lemonade', 1]]);
    expect(useHeldOrdersStore.getState().orders).toEqual([]);
    expect(toast.success).not.toHaveBeenCalled();
  });

  it('without a table holds it as "Cart <time>"', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(new Date(2026, 11, 16, 14, 3, 9));
    try {
      renderTerminal('/?table=12'); // the tables feature is off in a shop
      fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
      press('Hold');
      const [held] = useHeldOrdersStore.getState().orders;
      expect(held?.label).toBe(`Cart ${new Date(2026, 11, 16, 14, 3, 9).toLocaleTimeString()}`);
      expect(held).not.toHaveProperty('tableNumber');
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('complete order', () => {
  const createOrder = () => vi.spyOn(posApi, 'createOrder');

  it('saves the cart as an unpaid order, clears it and opens the order list', async () => {
    const sent = createOrder().mockResolvedValue({ ok: true, data: { id: 31, orderNumber: 'A-0031' } });
    act(() => useCartStore.setState({ customerId: 4, customerName: 'Ada', notes: 'no rush' }));
    const router = renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    press('Complete Order');
    await waitFor(() => expect(router.state.location.pathname).toBe('/orders'));
    expect(sent).toHaveBeenCalledTimes(1);
    expect(sent.mock.calls[0]?.[0]).toEqual({
      location_id: 1, type: 'takeaway', customer_id: 4, customer_name: 'Ada', notes: 'no rush',
      // No rate of its own: sent with the terminal-wide 8 % it was priced at.
      items: [{ menu_item_id: 1, name: 'Espresso', quantity: 1, unit_price: 2.8, discount_pct: 0, tax_rate: 8, notes: '' }],
    });
    expect(toast.success).toHaveBeenCalledWith('Order saved to Orders');
    expect(useCartStore.getState().items).toEqual([]);
  });

  it('sends nothing for a cart that continues a server order, and still opens the list', async () => {
    const sent = createOrder();
    const router = renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    act(() => useCartStore.getState().setServerOrderId(12));
    press('Complete Order');
    await waitFor(() => expect(router.state.location.pathname).toBe('/orders'));
    expect(sent).not.toHaveBeenCalled();
    expect(useCartStore.getState().items).toEqual([]);
  });

  it('sends a continued tab with new lines as a new order of every line, once its old copy is voided', async () => {
    const voided = vi.spyOn(posApi, 'voidOrder').mockResolvedValue({ ok: true, data: { id: 12, status: 'voided' } });
    const sent = createOrder().mockResolvedValue({ ok: true, data: { id: 13 } });
    const router = renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    act(() => useCartStore.getState().setServerOrderId(12));
    fireEvent.click(tile('Lemonade'));
    press('Complete Order');
    await waitFor(() => expect(router.state.location.pathname).toBe('/orders'));
    expect(voided).toHaveBeenCalledWith(12, { reason: REPLACED_REASON });
    expect(voided.mock.invocationCallOrder[0]).toBeLessThan(sent.mock.invocationCallOrder[0]!);
    expect((sent.mock.calls[0]?.[0] as OrderCreatePayload).items.map((entry) => [entry.name, entry.quantity])).toEqual([['Espresso', 1], ['Lemonade', 1]]);
    expect(toast.success).toHaveBeenCalledWith('Order saved to Orders');
  });

  it.each([
    ['refused and still open', { id: 12, status: 'held' }, REPLACED_NOT_CLOSED, 0],
    ['its answer lost, yet voided', { id: 12, status: 'voided' }, null, 1],
  ])('a tab whose void is %s', async (_case, readBack, error, creates) => {
    vi.spyOn(posApi, 'voidOrder').mockResolvedValue({ ok: false, error: { status: 0, code: 'TIMEOUT', message: 'late' } } as never);
    vi.spyOn(posApi, 'getOrder').mockResolvedValue({ ok: true, data: readBack } as never);
    const sent = createOrder().mockResolvedValue({ ok: true, data: { id: 13 } });
    renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    act(() => useCartStore.getState().setServerOrderId(12));
    fireEvent.click(tile('Lemonade'));
    press('Complete Order');
    if (error !== null) {
      await waitFor(() => expect(toast.error).toHaveBeenCalledWith(error));
      expect(cartLines()).toEqual([['Espresso', 1], ['Lemonade', 1]]);
      expect(useCartStore.getState().replacesOrderId).toBe(12);
      expect(toast.success).not.toHaveBeenCalled();
    } else {
      await waitFor(() => expect(toast.success).toHaveBeenCalledWith('Order saved to Orders'));
    }
    expect(sent).toHaveBeenCalledTimes(creates);
  });

  it.each([
    ['a reply without an id', { ok: true, data: { status: 'pending' } }],
    ['a reply whose id is no positive integer', { ok: true, data: { id: 'local', orderId: 0 } }],
    ['a refusal', { ok: false, error: { status: 422, code: 'VALIDATION_ERROR', message: 'items must be a non-empty list' } }],
  ])('%s leaves the cart as it was', async (_case, reply) => {
    createOrder().mockResolvedValue(reply as never);
    const router = renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    press('Complete Order');
    await waitFor(() => expect(toast.error).toHaveBeenCalledWith('Failed to complete order'));
    expect(router.state.location.pathname).toBe('/');
    expect(cartLines()).toEqual([['Espresso', 1]]);
    expect(panel().getByRole('button', { name: 'Complete Order' })).toBeEnabled();
  });

  it('shows "Saving…" and takes no second press while the request runs', async () => {
    let answer: (value: unknown) => void = () => undefined;
    const sent = createOrder().mockReturnValue(new Promise((resolve) => { answer = resolve; }) as never);
    renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    press('Complete Order');
    const saving = await panel().findByRole('button', { name: 'Saving…' });
    expect(saving).toBeDisabled();
    fireEvent.click(saving);
    expect(sent).toHaveBeenCalledTimes(1);
    await act(async () => answer({ ok: true, data: { orderId: 8 } }));
    expect(toast.success).toHaveBeenCalledWith('Order saved to Orders');
  });
});

describe('leaving for the other screens', () => {
  it.each([
    ['Split Pay', '/split-bill/current'],
    ['Charge $3.02', '/payment'],
  ])('%s opens %s', async (button, path) => {
    const router = renderTerminal();
    fireEvent.click(await screen.findByRole('button', { name: /^Espresso/ }));
    press(button);
    expect(router.state.location.pathname).toBe(path);
  });
});
