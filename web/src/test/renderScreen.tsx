// Renders one screen at a route, with a query cache of its own and a probe showing where the
// router went.
import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { render, renderHook, type RenderHookOptions } from '@testing-library/react';
import type { ReactElement, ReactNode } from 'react';
import { MemoryRouter, Route, Routes, useLocation } from 'react-router';
import { useEmployeeSessionStore, type Capabilities } from '@/stores/employeeSession';

function Where() {
  const location = useLocation();
  return <output data-testid="where">{location.pathname + location.search}</output>;
}

/**
 * Renders under a query cache of the test's own, handed back as `queryClient`: a failed read
 * fails at once instead of being retried, and reads run offline as the app's do.
 */
export function renderWithQueryClient(ui: ReactElement) {
  const client = testQueryClient();
  return Object.assign(render(<QueryClientProvider client={client}>{ui}</QueryClientProvider>), { queryClient: client });
}

/** Runs a hook under a query cache of the test's own, as renderWithQueryClient renders a screen. */
export function renderHookWithQueryClient<Result, Props>(hook: (props: Props) => Result, options: Omit<RenderHookOptions<Props>, 'wrapper'> = {}) {
  const client = testQueryClient();
  const wrapper = ({ children }: { children: ReactNode }) => <QueryClientProvider client={client}>{children}</QueryClientProvider>;
  return Object.assign(renderHook(hook, { ...options, wrapper }), { queryClient: client });
}

function testQueryClient() {
  return new QueryClient({ defaultOptions: { queries: { retry: false, networkMode: 'always' }, mutations: { networkMode: 'always' } } });
}

export function renderAt(path: string, pattern: string, screen: ReactElement, history: string[] = []) {
  return renderWithQueryClient(
    <MemoryRouter initialEntries={[...history, path]} initialIndex={history.length}>
      <Routes>
        <Route path={pattern} element={screen} />
        <Route path="*" element={null} />
      </Routes>
      <Where />
    </MemoryRouter>,
  );
}

export const ALL_RIGHTS: Capabilities = { canVoid: true, canRefund: true, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 0 };

export function signIn(role: string, capabilities: Partial<Capabilities> = {}) {
  useEmployeeSessionStore.setState({
    isActive: true,
    employee: { id: '7', posUserId: '1007', locationId: 1, name: 'Test Operator', role, capabilities: { ...ALL_RIGHTS, ...capabilities } },
  });
}

export const ok = <T,>(data: T) => Promise.resolve({ ok: true as const, data });
export const failed = (status = 500) =>
  Promise.resolve({ ok: false as const, error: { status, code: 'SERVER_ERROR' as const, message: 'Server error', cause: null } });
