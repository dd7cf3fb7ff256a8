import { act } from '@testing-library/react';
import type { ReactNode } from 'react';
import { createMemoryRouter, RouterProvider, useLocation } from 'react-router';
import { emptyCart, useCartStore } from '@/stores/cart/cartStore';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { useGiftCardDebitsStore } from '@/stores/giftCardDebits';
import { useOfflineQueueStore } from '@/stores/queues/offlineQueue';
import { useReceiptsStore } from '@/stores/receipts';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { renderWithQueryClient } from '@/test/renderScreen';

function Elsewhere() {
  const location = useLocation();
  return <p>at {location.pathname}</p>;
}

/** A screen at `path` (its route pattern `route`), after `/` so that going back has somewhere to go. */
export function renderAt(route: string, path: string, screen: ReactNode) {
  const router = createMemoryRouter(
    [
      { path: route, element: screen },
      { path: '*', element: <Elsewhere /> },
    ],
    { initialEntries: ['/previous', path], initialIndex: 1 },
  );
  renderWithQueryClient(<RouterProvider router={router} />);
  return router;
}

export function resetStores() {
  act(() => {
    useSettingsStore.getState().reset();
    useSettingsStore.getState().setTaxRate(0);
    useCartStore.setState(emptyCart());
    useReceiptsStore.setState({ receipts: [] });
    useOfflineQueueStore.setState({ queue: [] });
    useCashDrawerStore.setState({ movements: [] });
    useGiftCardDebitsStore.setState({ debits: [] });
    useTerminalContextStore.getState().setTerminalContext(1, 1);
  });
}
