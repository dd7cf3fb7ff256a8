import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render } from '@testing-library/react';
import { MotionGlobalConfig } from 'motion/react';
import { createMemoryRouter, RouterProvider, useParams } from 'react-router';
import { MENU_ITEMS_QUERY_KEY } from '@/components/catalogue/useMenuItems';
import type { MenuItem } from '@/components/catalogue/menuItem';
import { emptyCart, useCartStore } from '@/stores/cart/cartStore';
import { useHeldOrdersStore } from '@/stores/heldOrders';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { TerminalScreen } from '../TerminalScreen';
import { CATALOGUE } from './fixtures';

// Animations finish at once, so lines leave the list as soon as the cart drops them.
MotionGlobalConfig.skipAnimations = true;

function Elsewhere() {
  const params = useParams();
  return <p>elsewhere {params.orderId ?? ''}</p>;
}

/**
 * The terminal at `path`, with an already loaded catalogue (or, with `null`, one the screen reads
 * itself, once) and the neighbouring routes as stubs.
 */
export function renderTerminal(path = '/', items: MenuItem[] | null = CATALOGUE) {
  const queries = new QueryClient({ defaultOptions: { queries: { retry: false } } });
  if (items !== null) queries.setQueryData(MENU_ITEMS_QUERY_KEY, { items, skipped: 0 });
  const router = createMemoryRouter(
    [
      { path: '/', element: <TerminalScreen /> },
      { path: '/payment', element: <Elsewhere /> },
      { path: '/orders', element: <Elsewhere /> },
      { path: '/split-bill/:orderId', element: <Elsewhere /> },
    ],
    { initialEntries: [path] },
  );
  render(<QueryClientProvider client={queries}><RouterProvider router={router} /></QueryClientProvider>);
  return router;
}

export function resetStores() {
  act(() => {
    useSettingsStore.getState().reset();
    useCartStore.setState(emptyCart());
    useHeldOrdersStore.setState({ orders: [] });
    useTerminalContextStore.getState().setTerminalContext(1, 1);
  });
}
