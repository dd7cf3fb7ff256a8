import { act, render, screen } from '@testing-library/react';
import { createMemoryRouter, RouterProvider } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useSettingsStore } from '@/stores/settings';
import { AppRouteTable } from './AppRouteTable';
import { ROUTES } from './routeTable';

// The routing and its feature gates are under test, not the screens (each has its own tests):
// every route draws a light stand-in that names its path, still loaded lazily. The last
// receipt's code arrives when a test lets it.
const receiptCode = vi.hoisted(() => {
  let arrive = () => {};
  const arrived = new Promise<void>((resolve) => {
    arrive = resolve;
  });
  return { arrived, arrive: () => arrive() };
});
vi.mock('./routeTable', async (importOriginal) => {
  const { lazy } = await import('react');
  const { ROUTES: real } = await importOriginal<typeof import('./routeTable')>();
  return {
    ROUTES: real.map((route) => ({
      ...route,
      screen: lazy(async () => {
        if (route.path === '/receipt') await receiptCode.arrived;
        return { default: () => <h1>{`Screen ${route.path}`}</h1> };
      }),
    })),
  };
});

function renderAt(path: string) {
  const router = createMemoryRouter([{ path: '*', element: <AppRouteTable /> }], { initialEntries: ['/start', path], initialIndex: 1 });
  render(<RouterProvider router={router} />);
  return router;
}

afterEach(() => act(() => useSettingsStore.getState().reset()));

describe('route table', () => {
  it('has the 25 screen routes besides /offline and the catch-all', () => {
    expect(ROUTES).toHaveLength(25);
  });

  it('a switched-off feature lands on / and replaces the history entry', async () => {
    act(() => useSettingsStore.getState().setFeatures({ kitchenDisplay: false }));
    const router = renderAt('/kds');
    await screen.findByRole('heading', { name: 'Screen /' });
    expect(router.state.location.pathname).toBe('/');
    expect(router.state.historyAction).toBe('REPLACE');
  });

  it('a switched-on feature shows its screen', async () => {
    act(() => useSettingsStore.getState().setFeatures({ kitchenDisplay: true }));
    renderAt('/kds');
    expect(await screen.findByRole('heading', { name: 'Screen /kds' })).toBeInTheDocument();
  });

  it('while a screen\'s code loads shows the frame and placeholders, then the screen', async () => {
    act(() => useSettingsStore.getState().setBusiness({ name: 'Harbour Lane Café', address: '', phone: '' }));
    renderAt('/receipt');
    const loading = screen.getByRole('main', { name: 'Loading' });
    expect(loading).toHaveAttribute('aria-busy', 'true');
    expect(loading.querySelector('.skeleton-grid')).not.toBeNull();
    expect(screen.getByRole('img', { name: 'zorvu' })).toBeInTheDocument();
    expect(screen.getByText('Harbour Lane Café')).toBeInTheDocument();
    receiptCode.arrive();
    expect(await screen.findByRole('heading', { name: 'Screen /receipt' })).toBeInTheDocument();
    expect(screen.queryByRole('main', { name: 'Loading' })).toBeNull();
  });

  it('/offline shows the terminal and an unknown path the 404 page', async () => {
    const router = renderAt('/offline');
    await screen.findByRole('heading', { name: 'Screen /' });
    expect(router.state.location.pathname).toBe('/');
    act(() => void router.navigate('/no-such-page'));
    expect(await screen.findByText('Page not found')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Go home' })).toBeInTheDocument();
  });
});
