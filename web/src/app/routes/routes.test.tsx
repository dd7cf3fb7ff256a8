import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, render, screen } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, beforeAll, describe, expect, it } from 'vitest';
import { MENU_ITEMS_QUERY_KEY } from '@/components/catalogue/useMenuItems';
import { useSettingsStore } from '@/stores/settings';
import { AppRouteTable } from './AppRouteTable';
import { ROUTES } from './routeTable';

function renderAt(path: string) {
  const router = createMemoryRouter([{ path: '*', element: <AppRouteTable /> }], { initialEntries: ['/start', path], initialIndex: 1 });
  // The terminal at / reads the catalogue: an empty one, already loaded.
  const queries = new QueryClient();
  queries.setQueryData(MENU_ITEMS_QUERY_KEY, []);
  render(<QueryClientProvider client={queries}><RouterProvider router={router} /></QueryClientProvider>);
  return router;
}

// The terminal's chunk is large to transform: load it once up front, not inside a query's wait.
beforeAll(async () => {
  await import('@/features/pos/index');
}, 60_000);
afterEach(() => act(() => useSettingsStore.getState().reset()));

describe('route table', () => {
  it('has the 25 screen routes besides /offline and the catch-all', () => {
    expect(ROUTES).toHaveLength(25);
  });

  it('a switched-off feature lands on / and replaces the history entry', async () => {
    act(() => useSettingsStore.getState().setFeatures({ kitchenDisplay: false }));
    const router = renderAt('/kds');
    await screen.findByRole('heading', { name: 'Current Order' });
    expect(router.state.location.pathname).toBe('/');
    expect(router.state.historyAction).toBe('REPLACE');
  });

  it('a switched-on feature shows its screen', async () => {
    act(() => useSettingsStore.getState().setFeatures({ kitchenDisplay: true }));
    renderAt('/kds');
    expect(await screen.findByRole('heading', { name: 'Kitchen Display', level: 1 })).toBeInTheDocument();
  });

  it('/offline shows the terminal and an unknown path the 404 page', async () => {
    const router = renderAt('/offline');
    await screen.findByRole('heading', { name: 'Current Order' });
    expect(router.state.location.pathname).toBe('/');
    act(() => void router.navigate('/no-such-page'));
    expect(await screen.findByText('Page not found')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Go home' })).toBeInTheDocument();
  });
});
