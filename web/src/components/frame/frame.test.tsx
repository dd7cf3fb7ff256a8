import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useSettingsStore } from '@/stores/settings';
import { useOfflineQueueStore } from '@/stores/queues/offlineQueue';
import { useSessionCloseQueueStore } from '@/stores/queues/sessionCloseQueue';
import { localDb } from '@/api/localFirst/db';
import { useEmployeeSessionStore, type Employee } from '@/stores/employeeSession';
import { useThemeStore } from '@/stores/theme';
import { userIdForAssistant } from './frameSession';
import { setAccountSource } from '@/api/localFirst/account';
import type { ApiMutation } from '@/api/localFirst/types';
import { reportStorageRefused, resetStorageRefusal } from '@/api/storageHealth';
import { OfflineBadge } from './OfflineBadge';
import { posAssistant } from '@/app/assistant/AssistantSlot';
import { AssistantProvider } from './assistantSlot';
import { POSLayout } from './POSLayout';
import { StorageWarning } from './StorageWarning';
import { SyncProblems } from './SyncProblems';
import { QuickAccessSidebar } from './QuickAccessSidebar';
import { eventually } from '@/test/eventually';

// The frame itself, not the light one screen tests get.
vi.unmock('@/components/frame/POSLayout');

function setWidth(width: number) {
  vi.stubGlobal('matchMedia', (query: string) => ({
    matches: width >= 768 && query.includes('48rem'),
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
  }));
}

function renderSidebar(path = '/') {
  return render(<MemoryRouter initialEntries={[path]}><QuickAccessSidebar /></MemoryRouter>);
}

beforeEach(() => setWidth(1600));
afterEach(() => {
  vi.unstubAllGlobals();
  act(() => {
    useSettingsStore.getState().reset();
    useOfflineQueueStore.setState({ queue: [], online: true });
    useSessionCloseQueueStore.setState({ queue: [] });
  });
});

describe('QuickAccessSidebar', () => {
  it('follows the feature switches and names the menu by business profile', () => {
    act(() => {
      useSettingsStore.getState().setBusinessProfile('restaurant');
      useSettingsStore.getState().setFeatures({ kitchenDisplay: false });
    });
    renderSidebar();
    const labels = screen.getAllByRole('link').map((link) => link.textContent);
    expect(labels).toContain('Menu');
    expect(labels).toContain('Tables');
    expect(labels).not.toContain('KDS');
  });

  it('is hidden when switched off or in a window under 768 px', () => {
    act(() => useSettingsStore.getState().setQuickAccessSidebar(false));
    renderSidebar().unmount();
    expect(screen.queryByRole('navigation')).toBeNull();
    act(() => useSettingsStore.getState().setQuickAccessSidebar(true));
    setWidth(700);
    renderSidebar();
    expect(screen.queryByRole('navigation')).toBeNull();
  });

  it('marks Terminal current only on exactly /, the others also below their path', () => {
    renderSidebar('/menu/12').unmount();
    renderSidebar('/menu/12');
    expect(screen.getByRole('link', { name: 'Products' })).toHaveClass('current');
    expect(screen.getByRole('link', { name: 'Terminal' })).not.toHaveClass('current');
  });
});

describe('POSLayout', () => {
  afterEach(() => act(() => {
    useThemeStore.getState().setTheme('dark');
    useEmployeeSessionStore.setState({ employee: null, isActive: false });
  }));

  it('frames the page with the business, the theme switch, the session end and the closed assistant', () => {
    act(() => {
      useSettingsStore.getState().setBusiness({ name: 'Harbour Lane' });
      useEmployeeSessionStore.setState({ employee: { id: '201', name: 'Maya' } as Employee, isActive: true });
    });
    const { container } = render(
      <MemoryRouter><AssistantProvider value={posAssistant}><POSLayout><p>the page</p></POSLayout></AssistantProvider></MemoryRouter>,
    );
    expect(screen.getByRole('main')).toHaveTextContent('the page');
    expect(screen.getByText('Harbour Lane')).toBeInTheDocument();
    const slot = container.querySelector('.assistant-slot');
    expect(slot).toHaveAttribute('aria-hidden', 'true');
    expect(screen.getByRole('button', { name: 'Open Nuvik AI' })).toHaveAttribute('aria-pressed', 'false');

    fireEvent.click(screen.getByRole('button', { name: 'Toggle theme' }));
    expect(container.querySelector('.pos-frame')).toHaveAttribute('data-theme', 'light');
    fireEvent.click(screen.getByRole('button', { name: 'End session' }));
    expect(useEmployeeSessionStore.getState().isActive).toBe(false);
  });
});

describe('OfflineBadge', () => {
  const entry = (status: string) => ({ id: `oq_${status}`, status, createdAt: Date.now(), attempts: 0, carried: { order: {} } });

  it('counts queue entries and queued writes while online, and shows Offline when offline', async () => {
    const { rerender } = render(<OfflineBadge />);
    expect(screen.queryByRole('status')).toBeNull();
    act(() => {
      useOfflineQueueStore.setState({ queue: [entry('pending'), entry('failed')] as never });
      useSessionCloseQueueStore.setState({ queue: [entry('pending')] as never });
    });
    rerender(<OfflineBadge />);
    expect(screen.getByRole('status')).toHaveTextContent('3 pending sync');
    await act(async () => {
      await localDb.apiMutations.bulkAdd([
        { id: 'api_1', method: 'post', url: '/pos/orders', optimisticResponse: {}, status: 'pending', retries: 0, createdAt: 1, updatedAt: 1 },
        { id: 'api_2', method: 'post', url: '/pos/orders', optimisticResponse: {}, status: 'failed', retries: 3, createdAt: 2, updatedAt: 2 },
      ]);
    });
    expect(await screen.findByText('5 pending sync')).toBeInTheDocument();
    act(() => useOfflineQueueStore.getState().setOnline(false));
    expect(screen.getByRole('status')).toHaveTextContent(/^Offline$/);
    await localDb.apiMutations.clear();
  });
});

describe('what the operator is told about queued writes', () => {
  afterEach(async () => {
    setAccountSource(() => undefined);
    resetStorageRefusal();
    await localDb.apiMutations.clear();
  });
  const row = (id: string, over: Partial<ApiMutation>): ApiMutation => ({
    id, method: 'post', url: '/pos/orders', optimisticResponse: { id: 1797443540532, number: 'LOCAL-540532' }, status: 'pending', retries: 1, createdAt: 1, updatedAt: 1, account: 'A', ...over,
  });

  it('lists writes refused for good with their reason and those cut off mid-send, and counts another account apart', async () => {
    setAccountSource(() => 'A');
    await localDb.apiMutations.bulkAdd([
      row('api_1', { status: 'failed', lastError: 'Menu item 3 no longer exists' }),
      row('api_2', { url: '/pos/orders/1797443540532/payment', uncertain: true, lastError: 'Sending was cut off: the back office may already have it. It will be sent again.' }),
      row('api_3', { account: 'B' }),
    ]);
    render(<><SyncProblems /><OfflineBadge /></>);
    expect(await screen.findByText('1 failed to sync, 1 uncertain')).toBeInTheDocument();
    expect(screen.getAllByRole('listitem').map((item) => item.querySelector('.sync-problem-text')?.textContent)).toEqual([
      'Order LOCAL-540532: failed — Menu item 3 no longer exists',
      'Payment of order LOCAL-540532: uncertain — Sending was cut off: the back office may already have it. It will be sent again.',
    ]);
    await eventually(() => expect(screen.getAllByRole('status').map((pill) => pill.textContent)).toEqual(['2 pending sync', '1 waiting for another account']));
  });

  it('sends a refused write again at once, and lets only a manager discard it, kept in the request log', async () => {
    setAccountSource(() => 'A');
    await localDb.apiMutations.bulkAdd([
      row('api_1', { status: 'failed', lastError: 'Menu item 3 no longer exists' }),
      row('api_2', { url: '/pos/orders/1797443540532/payment', status: 'failed', lastError: 'Menu item 3 no longer exists' }),
    ]);
    const passes = vi.fn();
    window.addEventListener('zorvu-local-first-sync', passes);
    useEmployeeSessionStore.setState({ employee: { id: '7', name: 'Sam', role: 'cashier' } as Employee, isActive: true });
    render(<SyncProblems />);
    const [order, payment] = await screen.findAllByRole('listitem');
    expect(within(order as HTMLElement).getByRole('button', { name: 'Discard' })).toBeDisabled();
    expect(screen.getByText('Only a manager can discard a sale that did not sync.')).toBeInTheDocument();

    fireEvent.click(within(payment as HTMLElement).getByRole('button', { name: 'Send again' }));
    await eventually(async () => expect((await localDb.apiMutations.get('api_2'))?.status).toBe('pending'));
    expect(passes).toHaveBeenCalledTimes(1);
    await eventually(() => expect(screen.getAllByRole('listitem')).toHaveLength(1));

    act(() => useEmployeeSessionStore.setState({ employee: { id: '9', name: 'Mina', role: 'manager' } as Employee, isActive: true }));
    // Its payment cannot go without the order: both go, each logged with who decided.
    fireEvent.click(within((await screen.findAllByRole('listitem'))[0] as HTMLElement).getByRole('button', { name: 'Discard' }));
    await eventually(async () => expect(await localDb.apiMutations.count()).toBe(0));
    const discarded = async () => (await localDb.apiRequestLog.where('status').equals('discarded').toArray()).map((line) => [line.url, line.error]).sort();
    await eventually(async () => expect(await discarded()).toEqual([
      ['/pos/orders', 'Discarded by Mina after: Menu item 3 no longer exists'],
      ['/pos/orders/1797443540532/payment', 'Discarded by Mina after: Menu item 3 no longer exists'],
    ]));
    window.removeEventListener('zorvu-local-first-sync', passes);
    useEmployeeSessionStore.setState({ employee: null, isActive: false });
  });

  it('keeps a warning on screen once the browser refused a write', () => {
    render(<StorageWarning />);
    expect(screen.queryByRole('alert')).toBeNull();
    act(() => reportStorageRefused('pos-receipts', new DOMException('The quota has been exceeded.', 'QuotaExceededError')));
    expect(screen.getByRole('alert')).toHaveTextContent('This terminal could not save its data');
    expect(screen.getByRole('alert')).toHaveTextContent('QuotaExceededError');
  });
});

describe('userIdForAssistant', () => {
  it.each([
    ['42', 42],
    [42, 42],
    [undefined, 0],
    [-3, 0],
    ['abc', 0],
  ])('%j gives %i', (value, expected) => {
    expect(userIdForAssistant(value)).toBe(expected);
  });
});
