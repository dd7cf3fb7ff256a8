import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { posApi } from '@/api';
import { useCartStore } from '@/stores/cart/cartStore';
import { useSettingsStore } from '@/stores/settings';
import CombosScreen from '../../combos';
import MenuItemsScreen from '../../menu-items';
import ModifiersScreen from '../../modifiers';
import ProductQuickEditScreen from '../../product-quick-edit';

vi.mock('@/api', async (original) => ({
  ...(await original<typeof import('@/api')>()),
  posApi: { getMenuItems: vi.fn(), getModifiers: vi.fn(), getCombos: vi.fn(), updateMenuItem: vi.fn() },
}));
vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));
const api = vi.mocked(posApi);
const ok = (data: unknown) => ({ ok: true, data }) as never;
const failed = (message: string) => ({ ok: false, error: { status: 500, code: 'SERVER_ERROR', message, cause: null } }) as never;

const ITEMS = [
  { id: 1, name: 'Caffè Latte', category: 'Coffee', price: 3.2, stock: 12, sku: 'lat-01' },
  { id: 2, name: 'Lemonade', category: 'Drinks', price: 2.5, stock: 0.5 },
  { id: 3, name: 'Scone', category: 'Bakery', price: 2, available: false },
  { id: 'x9', name: 'Mystery', category: 'Bakery', price: 1 },
];

let queries: QueryClient;
async function show(screenElement: ReactNode) {
  const view = render(
    <QueryClientProvider client={queries}>
      <MemoryRouter>{screenElement}</MemoryRouter>
    </QueryClientProvider>,
  );
  await settled();
  return view;
}
/** Every load has answered once no skeleton is left. */
const settled = () => waitFor(() => expect(document.querySelector('[aria-hidden="true"].skeleton-stack, .skeleton-grid')).toBeNull());
const card = (name: string) => screen.getByText(name).closest('button')!;

beforeEach(() => {
  queries = new QueryClient({ defaultOptions: { queries: { retry: false, networkMode: 'always' } } });
  for (const fn of Object.values(api)) fn.mockReset();
  api.getMenuItems.mockResolvedValue(ok({ items: ITEMS }));
  vi.mocked(toast.error).mockReset();
  vi.mocked(toast.success).mockReset();
});
afterEach(() => {
  act(() => {
    useSettingsStore.getState().reset();
    useCartStore.setState({ items: [] });
  });
});

describe('menu items screen', () => {
  it('reads "Menu Items" for a restaurant and filters by tab and search', async () => {
    act(() => useSettingsStore.getState().setBusinessProfile('restaurant'));
    await show(<MenuItemsScreen />);
    expect(screen.getByRole('heading', { name: 'Menu Items' })).toBeInTheDocument();
    expect(screen.getByText('4 items')).toBeInTheDocument();
    expect(screen.getAllByRole('tab').map((tab) => tab.textContent)).toEqual(['All', 'Bakery', 'Coffee', 'Drinks']);
    fireEvent.click(screen.getByRole('tab', { name: 'Drinks' }));
    expect(screen.queryByText('Caffè Latte')).toBeNull();
    expect(screen.getByText('Lemonade')).toBeInTheDocument();
    fireEvent.change(screen.getByPlaceholderText('Search menu...'), { target: { value: 'zzz' } });
    expect(screen.getByText('No items match')).toBeInTheDocument();
    expect(screen.getByText('Try a different search or category.')).toBeInTheDocument();
  });

  it('shows price, SKU and stock, and dims an unavailable item', async () => {
    await show(<MenuItemsScreen />);
    expect(screen.getByRole('heading', { name: 'Products' })).toBeInTheDocument();
    expect(screen.getByPlaceholderText('Search products...')).toBeInTheDocument();
    expect(card('Caffè Latte')).toHaveTextContent('LAT-01');
    expect(card('Caffè Latte')).toHaveTextContent('$3.20');
    expect(card('Caffè Latte')).toHaveTextContent('12 in stock');
    expect(card('Lemonade')).toHaveTextContent('0.5 in stock');
    expect(card('Mystery')).not.toHaveTextContent('in stock');
    expect(card('Scone')).toBeDisabled();
    expect(card('Scone')).toHaveTextContent('Out of stock');
  });

  it('adds to the cart: the same card twice is one line of 2; a bad id is refused with its message', async () => {
    await show(<MenuItemsScreen />);
    fireEvent.click(card('Caffè Latte'));
    fireEvent.click(card('Caffè Latte'));
    expect(useCartStore.getState().items.map((line) => [line.name, line.quantity])).toEqual([['Caffè Latte', 2]]);
    expect(toast.success).toHaveBeenCalledWith('Added Caffè Latte');
    fireEvent.click(card('Scone'));
    fireEvent.click(card('Mystery'));
    expect(toast.error).toHaveBeenCalledWith('Select a valid menu item before adding it.');
    expect(useCartStore.getState().items).toHaveLength(1);
  });

  it('shows a failed load with its message and refreshes on request', async () => {
    api.getMenuItems.mockResolvedValue(failed('Server down'));
    await show(<MenuItemsScreen />);
    expect(screen.getByText('Failed to load products')).toBeInTheDocument();
    expect(screen.getByText('Server down')).toBeInTheDocument();
    api.getMenuItems.mockResolvedValue(ok({ items: ITEMS }));
    fireEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    expect(await screen.findByText('Lemonade')).toBeInTheDocument();
  });
});

describe('modifiers screen', () => {
  it('shows each group with its bounds and signed price changes, and keeps the list fresh for five minutes', async () => {
    api.getModifiers.mockResolvedValue(ok({ groups: [{ id: 1, name: 'Milk', min: 1, max: 2, modifiers: [{ id: 1, name: 'Oat', priceDelta: 0.5 }, { id: 2, name: 'Skim', priceDelta: -0.5 }, { id: 3, name: 'Whole', priceDelta: 0 }] }, { id: 2, name: 'Extras' }] }));
    const view = await show(<ModifiersScreen />);
    const milk = screen.getByRole('region', { name: 'Milk' });
    expect(milk).toHaveTextContent('min 1 · max 2');
    expect(within(milk).getByText('Oat').nextSibling).toHaveTextContent('+$0.50');
    expect(within(milk).getByText('Skim').nextSibling).toHaveTextContent(/^-\$0\.50$/);
    expect(within(milk).getByText('Whole').nextSibling).toHaveTextContent('+$0.00');
    expect(screen.getByRole('region', { name: 'Extras' })).toHaveTextContent('min 0 · max 1');
    view.unmount();
    await show(<ModifiersScreen />);
    expect(api.getModifiers).toHaveBeenCalledTimes(1);
  });

  it('shows the validator for a refused reply and the empty state for no groups', async () => {
    api.getModifiers.mockResolvedValue(ok({ groups: [{ id: 1, modifiers: [{ id: 1, required: 'yes' }] }] }));
    const view = await show(<ModifiersScreen />);
    expect(screen.getByText('Failed to load')).toBeInTheDocument();
    expect(screen.getByText(/modifiers\[0\]\.required/)).toBeInTheDocument();
    view.unmount();
    queries.clear();
    api.getModifiers.mockResolvedValue(ok({ groups: [] }));
    await show(<ModifiersScreen />);
    expect(screen.getByText('No modifier groups')).toBeInTheDocument();
    expect(screen.getByText('Create groups in your back office to see them here.')).toBeInTheDocument();
  });
});

describe('combos screen', () => {
  it('shows combos and adds one to the cart; a combo with a text id is refused', async () => {
    api.getCombos.mockResolvedValue(ok({ combos: [
      { id: 2, name: 'Lunch Combo', price: 12, description: 'A club sandwich with a lemonade.', items: [{ itemId: 7, qty: 1, name: 'Club Sandwich' }, { itemId: 8, qty: 2 }] },
      { id: 'A12', name: 'Secret' },
    ] }));
    await show(<CombosScreen />);
    const lunch = screen.getByRole('region', { name: 'Lunch Combo' });
    expect(lunch).toHaveTextContent('A club sandwich with a lemonade.');
    expect(lunch).toHaveTextContent('$12.00');
    expect(lunch).toHaveTextContent('1× Club Sandwich');
    expect(lunch).toHaveTextContent('2× 8');
    fireEvent.click(within(lunch).getByRole('button', { name: 'Add to Order' }));
    expect(toast.success).toHaveBeenCalledWith('Added combo: Lunch Combo');
    expect(useCartStore.getState().items.map((line) => [line.lineId, line.unitPrice])).toEqual([['combo_2::', 12]]);
    fireEvent.click(within(screen.getByRole('region', { name: 'Secret' })).getByRole('button', { name: 'Add to Order' }));
    expect(toast.error).toHaveBeenCalledWith('Select a valid combo before adding it.');
  });

  it('has its own empty state', async () => {
    api.getCombos.mockResolvedValue(ok({ data: [] }));
    await show(<CombosScreen />);
    expect(screen.getByText('No combos yet')).toBeInTheDocument();
    expect(screen.getByText('Create combos to bundle items.')).toBeInTheDocument();
  });
});

describe('product quick edit', () => {
  const field = (label: string) => screen.getByLabelText(label) as HTMLInputElement;
  const saveRow = (name: string) => fireEvent.click(within(screen.getByText(name).closest('tr')!).getByRole('button', { name: 'Save' }));

  it('sends only what was changed, then shows what the back office holds after the reload', async () => {
    api.updateMenuItem.mockResolvedValue(ok({}));
    await show(<ProductQuickEditScreen />);
    expect(screen.getAllByRole('columnheader').map((th) => th.textContent)).toEqual(['Item', 'Current', 'New price', 'Stock', 'Available', '']);
    const save = () => within(screen.getByText('Caffè Latte').closest('tr')!).getByRole('button', { name: 'Save' });
    expect(save()).toBeDisabled();
    expect(field('Stock of Caffè Latte').value).toBe('12');
    // Three sold elsewhere while the row is being edited: the untouched stock follows.
    api.getMenuItems.mockResolvedValue(ok({ items: [{ ...ITEMS[0], stock: 9, price: 3.5 }, ...ITEMS.slice(1)] }));
    fireEvent.change(field('New price of Caffè Latte'), { target: { value: '3.8' } });
    await act(() => queries.invalidateQueries());
    await waitFor(() => expect(field('Stock of Caffè Latte').value).toBe('9'));
    expect(field('New price of Caffè Latte').value).toBe('3.8');
    saveRow('Caffè Latte');
    await waitFor(() => expect(toast.success).toHaveBeenCalledWith('Updated Caffè Latte'));
    expect(api.updateMenuItem).toHaveBeenCalledWith(1, { price: 3.8 });
    expect(api.getMenuItems).toHaveBeenCalledTimes(3);
    // Saved: the row shows the back office's price again and has nothing left to save.
    await waitFor(() => expect(field('New price of Caffè Latte').value).toBe('3.5'));
    expect(save()).toBeDisabled();
  });

  it('sends a stock as typed, keeps the row after a failed save and refuses a negative stock', async () => {
    api.updateMenuItem.mockResolvedValue(failed('Nope'));
    await show(<ProductQuickEditScreen />);
    fireEvent.change(field('Stock of Lemonade'), { target: { value: '3.7' } });
    fireEvent.click(field('Lemonade available'));
    saveRow('Lemonade');
    await act(async () => {});
    expect(api.updateMenuItem).toHaveBeenCalledWith(2, { stock: 3.7, available: false });
    expect(toast.error).toHaveBeenCalledWith('Update failed');
    expect(field('Stock of Lemonade').value).toBe('3.7');
    fireEvent.change(field('Stock of Lemonade'), { target: { value: '-1' } });
    saveRow('Lemonade');
    expect(toast.error).toHaveBeenLastCalledWith('Stock must be a number of 0 or more.');
    fireEvent.change(field('New price of Mystery'), { target: { value: '2' } });
    saveRow('Mystery');
    expect(toast.error).toHaveBeenLastCalledWith('Select a valid product before saving.');
    expect(api.updateMenuItem).toHaveBeenCalledTimes(1);
  });

  it('filters by name and says when nothing is left', async () => {
    await show(<ProductQuickEditScreen />);
    fireEvent.change(screen.getByPlaceholderText('Search products...'), { target: { value: 'SCONE' } });
    expect(screen.getAllByRole('row')).toHaveLength(2);
    fireEvent.change(screen.getByPlaceholderText('Search products...'), { target: { value: 'nothing' } });
    expect(screen.getByText('No products')).toBeInTheDocument();
  });
});
