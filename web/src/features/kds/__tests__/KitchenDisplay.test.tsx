import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { toast } from 'sonner';
import { posApi } from '@/api';
import { SHELL_GLOBAL } from '@/hardware/shell';
import { realtimeClient } from '@/realtime';
import { KDS_FORWARDED_LIMIT, useKdsForwardedStore } from '@/stores/kdsForwarded';
import { useSettingsStore } from '@/stores/settings';
import { useUserStore } from '@/stores/user';
import { renderWithQueryClient } from '@/test/renderScreen';
import { kdsOrdersQuery } from '../api/kdsOrders';
import KitchenDisplayScreen from '../index';
import { retryDelay } from '../ticketSender';

vi.mock('@/api', async (original) => ({
  ...(await original<typeof import('@/api')>()),
  posApi: { getKDSOrders: vi.fn(), updateKDSItemStatus: vi.fn() },
}));
vi.mock('sonner', () => ({ toast: { error: vi.fn(), success: vi.fn() } }));
const api = vi.mocked(posApi);

const NOW = Date.parse('2026-12-16T12:00:00.000Z');
const ago = (seconds: number) => new Date(NOW - seconds * 1000).toISOString();
const ticket = (id: number | string, status: string, extra: Record<string, unknown> = {}) => ({
  id, number: `A-${id}`, status, createdAt: ago(60), items: [{ name: 'Soup', qty: 2, notes: 'No onion' }], ...extra,
});

function answer(...tickets: unknown[]) {
  api.getKDSOrders.mockResolvedValue({ ok: true, data: { orders: tickets } } as never);
}

const render = () => renderWithQueryClient(<MemoryRouter><KitchenDisplayScreen /></MemoryRouter>);
// The testing library's own wait: the clock is faked for the tickets' timers, and a wait that
// moves faked clocks along would age them.
const loaded = () => waitFor(() => expect(document.querySelector('.skeleton-stack')).toBeNull());
async function show() {
  const view = render();
  await loaded();
  return view;
}
const cards = () => screen.queryAllByRole('article');
const press = (key: string) => act(() => void fireEvent.keyDown(document.body, { key }));
const statuses = () => cards().map((card) => card.dataset.status);
const ringed = () => cards().findIndex((card) => card.classList.contains('selected'));

beforeEach(() => {
  vi.useFakeTimers({ now: NOW, toFake: ['Date', 'setInterval', 'clearInterval'] });
  api.getKDSOrders.mockReset();
  api.updateKDSItemStatus.mockReset().mockResolvedValue({ ok: true, data: {} } as never);
  vi.mocked(toast.error).mockReset();
});
afterEach(() => {
  vi.useRealTimers();
  act(() => {
    useKdsForwardedStore.setState({ ids: [] });
    useSettingsStore.getState().reset();
    useUserStore.setState({ userId: null });
  });
  delete (window as unknown as Record<string, unknown>)[SHELL_GLOBAL];
});

describe('kitchen display', () => {
  it('shows each ticket with its number, station, lines and the button of its status', async () => {
    answer(ticket(1, 'new', { station: 'grill' }), ticket(2, 'cooking'), ticket(3, 'ready'), ticket(4, 'served'));
    await show();
    expect(api.getKDSOrders).toHaveBeenCalledWith(undefined);
    expect(screen.getByText('Station: all')).toBeInTheDocument();
    expect(screen.getByText('Keys 1–9 bump ticket · Arrow keys navigate · Enter bump selected')).toBeInTheDocument();
    const [first, second, third, fourth] = cards();
    expect(within(first!).getByText('#A-1')).toBeInTheDocument();
    expect(within(first!).getByText('GRILL')).toBeInTheDocument();
    expect(within(first!).getByText('2×')).toBeInTheDocument();
    expect(within(first!).getByText('No onion')).toBeInTheDocument();
    expect(within(first!).getByRole('button', { name: 'Start Cooking' })).toBeInTheDocument();
    expect(within(second!).getByRole('button', { name: 'Mark Ready' })).toBeInTheDocument();
    expect(within(third!).getByRole('button', { name: 'Mark Served' })).toBeInTheDocument();
    expect(within(fourth!).queryByRole('button')).toBeNull();
    expect(within(second!).getByRole('timer')).toHaveTextContent('01:00');
    expect(within(third!).queryByRole('timer')).toBeNull();
    expect(within(first!).getByLabelText('Key 1')).toBeInTheDocument();
  });

  it('turns amber at five minutes and red and pulsing at ten, counting every second', async () => {
    answer(ticket(1, 'new', { createdAt: ago(599) }), ticket(2, 'new', { createdAt: ago(-30) }));
    await show();
    const [timer, future] = screen.getAllByRole('timer');
    expect(timer).toHaveTextContent('09:59');
    expect(timer).toHaveClass('urgency-warning');
    expect(future).toHaveTextContent('00:00');
    act(() => vi.advanceTimersByTime(1000));
    expect(timer).toHaveTextContent('10:00');
    expect(timer).toHaveClass('urgency-critical');
  });

  it('bumps a ticket at once and tells the server; a failed update is ignored', async () => {
    answer(ticket(7, 'new'));
    api.updateKDSItemStatus.mockResolvedValue({ ok: false, error: { status: 500, code: 'SERVER_ERROR', message: 'x', cause: null } } as never);
    await show();
    fireEvent.click(screen.getByRole('button', { name: 'Start Cooking' }));
    await act(async () => {});
    expect(api.updateKDSItemStatus).toHaveBeenCalledWith(7, 'cooking');
    expect(screen.getByRole('button', { name: 'Mark Ready' })).toBeInTheDocument();
    expect(toast.error).not.toHaveBeenCalled();
  });

  it('refuses to bump a ticket whose id is not a number', async () => {
    answer(ticket('A12', 'new'));
    await show();
    fireEvent.click(screen.getByRole('button', { name: 'Start Cooking' }));
    expect(toast.error).toHaveBeenCalledWith('Select a valid KDS item before updating status.');
    expect(api.updateKDSItemStatus).not.toHaveBeenCalled();
    expect(statuses()).toEqual(['new']);
  });

  it('moves the ring among active tickets and bumps the selected one with Enter', async () => {
    answer(ticket(1, 'ready'), ticket(2, 'new'), ticket(3, 'new'));
    await show();
    expect(ringed()).toBe(1);
    press('Enter');
    expect(statuses()).toEqual(['ready', 'cooking', 'new']);
    expect(ringed()).toBe(1);
    press('ArrowRight');
    expect(ringed()).toBe(2);
    press('ArrowDown');
    expect(ringed()).toBe(2);
    press(' ');
    expect(statuses()).toEqual(['ready', 'cooking', 'cooking']);
    press('ArrowLeft');
    press('ArrowUp');
    expect(ringed()).toBe(1);
  });

  it('bumps by position with the digit keys; a position past the list does nothing', async () => {
    answer(ticket(1, 'new'), ticket(2, 'cooking'), ticket(3, 'ready'));
    await show();
    press('4');
    expect(api.updateKDSItemStatus).not.toHaveBeenCalled();
    press('3');
    press('2');
    expect(statuses()).toEqual(['new', 'ready', 'served']);
    expect(api.updateKDSItemStatus.mock.calls).toEqual([[3, 'served'], [2, 'ready']]);
  });

  it('moves a ticket one step for a held key, its repeats ignored', async () => {
    answer(ticket(1, 'new'), ticket(2, 'new'));
    await show();
    for (const key of ['1', 'Enter', ' ']) {
      act(() => {
        fireEvent.keyDown(document.body, { key });
        fireEvent.keyDown(document.body, { key, repeat: true });
        fireEvent.keyDown(document.body, { key, repeat: true });
      });
    }
    // 1 starts the first ticket, Enter readies it, Space then starts the second: one step each.
    expect(statuses()).toEqual(['ready', 'cooking']);
    expect(api.updateKDSItemStatus.mock.calls).toEqual([[1, 'cooking'], [1, 'ready'], [2, 'cooking']]);
  });

  it('leaves Enter and Space on a focused button to that button', async () => {
    answer(ticket(1, 'new'), ticket(2, 'new'));
    await show();
    const second = screen.getAllByRole('button', { name: 'Start Cooking' })[1]!;
    second.focus();
    for (const key of ['Enter', ' ']) {
      const event = new KeyboardEvent('keydown', { key, bubbles: true, cancelable: true });
      act(() => void second.dispatchEvent(event));
      expect(event.defaultPrevented).toBe(false);
    }
    expect(statuses()).toEqual(['new', 'new']);
  });

  it('keeps Enter to the kitchen: the window\'s listeners never hear it, with tickets or without', async () => {
    const heard = vi.fn();
    window.addEventListener('keydown', heard);
    try {
      answer(ticket(1, 'new'));
      const view = await show();
      press('Enter');
      expect(statuses()).toEqual(['cooking']);
      view.unmount();
      answer();
      await show();
      press('Enter');
      act(() => void fireEvent.keyDown(screen.getByRole('combobox', { name: 'Station' }), { key: 'Enter' }));
      expect(heard).not.toHaveBeenCalled();
      press('F1');
      expect(heard).toHaveBeenCalledTimes(1);
    } finally {
      window.removeEventListener('keydown', heard);
    }
  });

  it('ignores keys typed into the station select', async () => {
    answer(ticket(1, 'new', { station: 'Bar' }));
    await show();
    const select = screen.getByRole('combobox', { name: 'Station' });
    select.focus();
    fireEvent.keyDown(select, { key: '1' });
    fireEvent.keyDown(select, { key: 'Enter' });
    expect(statuses()).toEqual(['new']);
  });

  it('shows the empty state for a failed load and for a reply with one malformed ticket', async () => {
    answer(ticket(1, 'new'), ticket(2, 'new', { items: [{ name: 'Soup', qty: '2' }] }));
    await show();
    expect(screen.getByText('No active tickets')).toBeInTheDocument();
    expect(cards()).toHaveLength(0);
  });

  it('loads the chosen station and keeps it in the settings', async () => {
    answer(ticket(1, 'new', { station: 'Grill' }), ticket(2, 'new', { station: 'Kitchen' }), ticket(3, 'new', { station: 'Bar' }));
    await show();
    const select = screen.getByRole('combobox', { name: 'Station' });
    expect(within(select).getAllByRole('option').map((option) => option.textContent)).toEqual(['All stations', 'Bar', 'Grill']);
    answer(ticket(3, 'new', { station: 'Bar' }));
    fireEvent.change(select, { target: { value: 'bar' } });
    await loaded();
    expect(useSettingsStore.getState().kdsStation).toBe('bar');
    expect(api.getKDSOrders).toHaveBeenLastCalledWith('bar');
    expect(screen.getByText('Station: bar')).toBeInTheDocument();
    expect(cards()).toHaveLength(1);
  });

  it('never lets a slow reply for the previous station replace the chosen one', async () => {
    let answerAll: (value: unknown) => void = () => undefined;
    api.getKDSOrders.mockReturnValueOnce(new Promise((resolve) => { answerAll = resolve; }) as never);
    answer(ticket(3, 'new', { station: 'Bar' }));
    const { queryClient } = render();
    await act(async () => useSettingsStore.getState().setKdsStation('bar'));
    await loaded();
    expect(cards()).toHaveLength(1);
    await act(async () => answerAll({ ok: true, data: { orders: [ticket(1, 'new'), ticket(2, 'new')] } }));
    await waitFor(() => expect(queryClient.getQueryData(kdsOrdersQuery(undefined).queryKey)).toHaveLength(2));
    expect(cards()).toHaveLength(1);
    expect(screen.getByText('#A-3')).toBeInTheDocument();
  });
});

describe('realtime reloads', () => {
  it('subscribes to the account topic and reloads on kitchen events only', async () => {
    const handlers: ((event: { topic: string; type: string }) => void)[] = [];
    const unsubscribe = vi.fn();
    const subscribe = vi.spyOn(realtimeClient, 'subscribe').mockImplementation((topic, handler) => {
      expect(topic).toBe('owner:100');
      handlers.push(handler);
      return unsubscribe;
    });
    act(() => useUserStore.setState({ userId: '100' }));
    answer(ticket(1, 'new'));
    const view = await show();
    expect(subscribe).toHaveBeenCalledTimes(1);
    for (const type of ['pos:order:created', 'pos:order:preparing', 'pos:kds:item:updated', 'pos:stock:low']) {
      await act(async () => handlers[0]!({ topic: 'owner:100', type }));
    }
    expect(api.getKDSOrders).toHaveBeenCalledTimes(4);
    view.unmount();
    expect(unsubscribe).toHaveBeenCalled();
  });

  it('shows the server\'s status again after a reload, even an answer equal to the last', async () => {
    const handlers: ((event: { topic: string; type: string }) => void)[] = [];
    vi.spyOn(realtimeClient, 'subscribe').mockImplementation((_topic, handler) => {
      handlers.push(handler);
      return () => undefined;
    });
    act(() => useUserStore.setState({ userId: '100' }));
    answer(ticket(1, 'new'), ticket(2, 'new'));
    await show();
    press('1');
    expect(statuses()).toEqual(['cooking', 'new']);
    await act(async () => handlers[0]!({ topic: 'owner:100', type: 'pos:kds:item:updated' }));
    await waitFor(() => expect(api.getKDSOrders).toHaveBeenCalledTimes(2));
    await waitFor(() => expect(statuses()).toEqual(['new', 'new']));
  });

  it('does not subscribe without a positive account id', async () => {
    const subscribe = vi.spyOn(realtimeClient, 'subscribe');
    act(() => useUserStore.setState({ userId: 'abc' }));
    answer();
    await show();
    expect(subscribe).not.toHaveBeenCalled();
  });
});

describe('forwarding new tickets to the kitchen device', () => {
  function fakeShell() {
    const invoke = vi.fn().mockResolvedValue('KDS ticket sent to 127.0.0.1:9000');
    (window as unknown as Record<string, unknown>)[SHELL_GLOBAL] = { invoke, Channel: class {} };
    return invoke;
  }

  it('sends each new ticket once, however often the screen is opened', async () => {
    const invoke = fakeShell();
    act(() => useSettingsStore.getState().setKdsHardware({ transport: 'network', networkHost: ' 127.0.0.1 ', networkPort: 9000 }));
    answer(ticket(1, 'new', { station: 'Grill', createdAt: '2026-12-16T11:59:00.000Z' }), ticket(2, 'cooking'));
    const view = await show();
    expect(invoke).toHaveBeenCalledTimes(1);
    expect(invoke).toHaveBeenCalledWith('send_kds_ticket_network', {
      host: '127.0.0.1',
      port: 9000,
      ticket: {
        order_number: 'A-1', station: 'Grill', order_type: null, table_number: null, created_at: '2026-12-16T11:59:00.000Z',
        items: [{ name: 'Soup', quantity: 2, notes: 'No onion', modifiers: [] }],
      },
    });
    answer(ticket(1, 'new'), ticket(3, 'new'));
    fireEvent.keyDown(document.body, { key: 'ArrowRight' });
    await act(async () => useSettingsStore.getState().setKdsHardware({ networkPort: 9001 }));
    expect(invoke).toHaveBeenCalledTimes(1);
    view.unmount();
    await show();
    expect(invoke.mock.calls.map(([, args]) => (args as { ticket: { order_number: string } }).ticket.order_number)).toEqual(['A-1', 'A-3']);
    expect(JSON.parse(localStorage.getItem('pos-kds-forwarded') ?? 'null')).toEqual({ state: { ids: ['1', '3'] }, version: 0 });
  });

  it('keeps a bounded set of forwarded tickets, the oldest falling off first', () => {
    const { sent, markSent } = useKdsForwardedStore.getState();
    for (let id = 1; id <= KDS_FORWARDED_LIMIT + 2; id += 1) markSent(String(id));
    markSent(String(KDS_FORWARDED_LIMIT + 2));
    const { ids } = useKdsForwardedStore.getState();
    expect(ids).toHaveLength(KDS_FORWARDED_LIMIT);
    expect(ids[0]).toBe('3');
    expect([sent('1'), sent('3'), sent(String(KDS_FORWARDED_LIMIT + 2))]).toEqual([false, true, true]);
  });

  it('marks nothing over a serial transport without a port, and sends once a port is named', async () => {
    const invoke = fakeShell();
    act(() => useSettingsStore.getState().setKdsHardware({ transport: 'serial', serialPort: '  ' }));
    answer(ticket(1, 'new'));
    await show();
    expect(invoke).not.toHaveBeenCalled();
    expect(useKdsForwardedStore.getState().ids).toEqual([]);
    await act(async () => useSettingsStore.getState().setKdsHardware({ serialPort: '/dev/ttyS0' }));
    await waitFor(() => expect(useKdsForwardedStore.getState().ids).toEqual(['1']), { timeout: 10_000 });
    expect(invoke).toHaveBeenCalledTimes(1);
  });

  it('counts a ticket forwarded only once the device took it: a refusal shows on the ticket and is sent again', async () => {
    const invoke = fakeShell();
    invoke.mockRejectedValueOnce('Connection refused by 127.0.0.1:9000').mockRejectedValueOnce('Connection refused by 127.0.0.1:9000');
    act(() => useSettingsStore.getState().setKdsHardware({ transport: 'network', networkHost: '127.0.0.1', networkPort: 9000 }));
    answer(ticket(1, 'new'), ticket(2, 'cooking'));
    await show();
    const [first] = cards();
    await waitFor(() => expect(within(first!).getByRole('alert')).toHaveTextContent('Not sent to the kitchen display: Connection refused by 127.0.0.1:9000'), { timeout: 10_000 });
    expect(useKdsForwardedStore.getState().ids).toEqual([]);
    // Pressed by hand (refused again, or beside a retry: one send at a time), then the retry after
    // the back-off finds the device listening; three sends in all, whichever came first.
    fireEvent.click(within(first!).getByRole('button', { name: 'Send again' }));
    await waitFor(() => expect(invoke.mock.calls.length).toBeGreaterThanOrEqual(2), { timeout: 10_000 });
    await waitFor(() => expect(useKdsForwardedStore.getState().ids).toEqual(['1']), { timeout: 30_000 });
    await waitFor(() => expect(within(first!).queryByRole('alert')).toBeNull(), { timeout: 10_000 });
    expect(invoke).toHaveBeenCalledTimes(3);
    answer(ticket(1, 'new'), ticket(2, 'cooking'));
    await act(async () => useSettingsStore.getState().setKdsHardware({ networkPort: 9001 }));
    expect(invoke).toHaveBeenCalledTimes(3);
  }, 60_000);

  it('waits longer after each refusal, never more than half a minute', () => {
    expect([1, 2, 3, 4, 5, 6, 7, 20].map(retryDelay)).toEqual([1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000]);
  });

  it('marks nothing while the transport is none, so switching it on later sends the new tickets', async () => {
    const invoke = fakeShell();
    answer(ticket(1, 'new'), ticket(2, 'new'));
    await show();
    expect(invoke).not.toHaveBeenCalled();
    await act(async () => useSettingsStore.getState().setKdsHardware({ transport: 'serial', serialPort: '/dev/ttyS0', serialBaudRate: 19200 }));
    expect(invoke.mock.calls.map(([command, args]) => [command, (args as { portName: string }).portName, (args as { baudRate: number }).baudRate]))
      .toEqual([['send_kds_ticket_serial', '/dev/ttyS0', 19200], ['send_kds_ticket_serial', '/dev/ttyS0', 19200]]);
  });
});
