import { beforeEach, describe, expect, it, vi } from 'vitest';
import { localDb } from '@/api/localFirst/db';
import { clearLocalDb, fakeHttp, ok, unreachable } from '@/test/fakeHttp';
import { directCalls } from '../serverCalls';
import { useCashMovementQueueStore, type CashMovementPayload } from '../queues/cashMovementQueue';
import { RECONNECTED_EVENT, useOfflineQueueStore } from '../queues/offlineQueue';
import { useSessionCloseQueueStore } from '../queues/sessionCloseQueue';
import {
  closeSessionWithFallback, computeCloseSession, NoOpenSessionError, resolveOpenSessionId, syncCashMovement,
} from '../queues/sessionOps';
import {
  cashMovementSender, orderSender, sessionCloseSender, syncCashMovements, syncOfflineOrders, syncSessionCloses,
} from '../queues/sync';

const apiError = (status: number, code: string, message: string) => ({ status, code, message, cause: null });
const orders = () => useOfflineQueueStore.getState();

beforeEach(() => {
  localStorage.clear();
  useOfflineQueueStore.setState({ queue: [], online: true });
  useCashMovementQueueStore.setState({ queue: [] });
  useSessionCloseQueueStore.setState({ queue: [] });
});

describe('queue entries', () => {
  it('enqueue builds a pending entry first with its prefix', () => {
    orders().enqueue({ location_id: 1 });
    const entry = orders().enqueue({ location_id: 2 }, { payment_method: 'cash', amount_paid: 5 });
    expect(entry).toMatchObject({ order: { location_id: 2 }, payment: { payment_method: 'cash', amount_paid: 5 }, retries: 0, status: 'pending' });
    expect(entry.id).toMatch(/^oq_[0-9a-z]{8}$/);
    expect(orders().queue.map((e) => e.order.location_id)).toEqual([2, 1]);
    const close = useSessionCloseQueueStore.getState().enqueue({ closing_float: 1, expected: 1, variance: 0 }, 2);
    expect(close.id).toMatch(/^sc_/);
    const move = useCashMovementQueueStore.getState().enqueue({ action: 'drop', payload: {} as CashMovementPayload });
    expect(move).toMatchObject({ action: 'drop', payload: {} });
    expect(move.id).toMatch(/^cm_/);
  });
});

describe('sync runner', () => {
  it('sends newest first and removes what was sent', async () => {
    orders().enqueue({ name: 'A' });
    orders().enqueue({ name: 'B' });
    const sent: unknown[] = [];
    const counts = await syncOfflineOrders(async (e) => void sent.push(e.order.name));
    expect(sent).toEqual(['B', 'A']);
    expect(counts).toEqual({ attempted: 2, synced: 2, failed: 0 });
    expect(orders().queue).toEqual([]);
  });

  it('sends each entry once when two passes overlap', async () => {
    orders().enqueue({ name: 'A' });
    orders().enqueue({ name: 'B' });
    const sent: unknown[] = [];
    const send = async (e: { order: { name?: unknown } }) => {
      sent.push(e.order.name);
      await new Promise((r) => setTimeout(r, 5));
    };
    const [first, second] = await Promise.all([syncOfflineOrders(send), syncOfflineOrders(send)]);
    expect(sent.sort()).toEqual(['A', 'B']);
    expect(first.attempted + second.attempted).toBe(2);
  });

  it.each([
    ['a refusal (422)', apiError(422, 'VALIDATION', 'Item 9 is gone'), 'failed'],
    ['a refusal (404)', apiError(404, 'NOT_FOUND', 'The requested resource was not found.'), 'failed'],
    ['a lost connection', apiError(0, 'NETWORK_ERROR', 'Unable to reach the server. Check your connection.'), 'pending'],
    ['a time-out', apiError(0, 'TIMEOUT', 'Request timed out. Please try again.'), 'pending'],
    ['a server fault (503)', apiError(503, 'SERVER_ERROR', 'Something went wrong on our end. Please try again.'), 'pending'],
    ['a rate limit (429)', apiError(429, 'RATE_LIMITED', 'Too many requests. Please wait a moment.'), 'pending'],
    ['a local refusal', new Error('No open register session found.'), 'failed'],
  ])('after %s the entry is %s', async (_label, error, status) => {
    const entry = orders().enqueue({ name: 'A' });
    const send = vi.fn().mockRejectedValue(error);
    expect(await syncOfflineOrders(send)).toEqual({ attempted: 1, synced: 0, failed: 1 });
    expect(orders().queue[0]).toMatchObject({ id: entry.id, status, retries: 1, lastError: (error as { message: string }).message });
    await syncOfflineOrders(send);
    expect(send).toHaveBeenCalledTimes(status === 'pending' ? 2 : 1);
  });

  it('records "Sync failed" for a failure without a message', async () => {
    orders().enqueue({});
    await syncOfflineOrders(() => Promise.reject({}));
    expect(orders().queue[0]?.lastError).toBe('Sync failed');
  });

  it('goes on after a failed entry', async () => {
    orders().enqueue({ name: 'A' });
    orders().enqueue({ name: 'B' });
    const counts = await syncOfflineOrders(async (e) => {
      if (e.order.name === 'B') throw apiError(422, 'VALIDATION', 'no');
    });
    expect(counts).toEqual({ attempted: 2, synced: 1, failed: 1 });
    expect(orders().queue.map((e) => e.order.name)).toEqual(['B']);
  });
});

describe('offline cash orders', () => {
  it('post the payment after the create', async () => {
    orders().enqueue({ location_id: 1, payment_method: 'cash' }, { payment_method: 'cash', amount_paid: 13.800000000000002 });
    const calls: unknown[] = [];
    const api = {
      createOrder: vi.fn(async (payload: unknown) => (calls.push(['create', payload]), { orderId: 77 })),
      chargeOrder: vi.fn(async (id: number, body: unknown) => (calls.push(['charge', id, body]), {})),
    };
    await syncOfflineOrders(orderSender(api));
    expect(calls).toEqual([
      ['create', { location_id: 1, payment_method: 'cash' }],
      ['charge', 77, { payment_method: 'cash', amount_paid: 13.8 }],
    ]);
    expect(orders().queue).toEqual([]);
  });

  it('retry only the payment once the order exists', async () => {
    orders().enqueue({ location_id: 1 }, { payment_method: 'cash', amount_paid: 5 });
    const api = {
      createOrder: vi.fn().mockResolvedValue({ id: '91' }),
      chargeOrder: vi.fn().mockRejectedValueOnce(apiError(503, 'SERVER_ERROR', 'down')).mockResolvedValue({}),
    };
    await syncOfflineOrders(orderSender(api));
    expect(orders().queue[0]).toMatchObject({ status: 'pending', serverOrderId: 91 });
    await syncOfflineOrders(orderSender(api));
    expect(api.createOrder).toHaveBeenCalledTimes(1);
    expect(api.chargeOrder).toHaveBeenNthCalledWith(2, 91, { payment_method: 'cash', amount_paid: 5 });
    expect(orders().queue).toEqual([]);
  });

  it('stay pending whole when the connection drops during the create, never paying a local placeholder', async () => {
    await clearLocalDb();
    orders().enqueue({ location_id: 1, items: [] }, { payment_method: 'cash', amount_paid: 5 });
    let connected = false;
    const { http, calls } = fakeHttp((call) => (!connected ? unreachable() : ok(call.url === '/pos/orders' ? { id: 12 } : {})));
    await syncOfflineOrders(orderSender(directCalls(http)));
    expect(orders().queue[0]).toMatchObject({ status: 'pending', retries: 1 });
    expect(orders().queue[0]?.serverOrderId).toBeUndefined();
    expect(await localDb.apiMutations.count()).toBe(0);
    connected = true;
    await syncOfflineOrders(orderSender(directCalls(http)));
    expect(calls.map((c) => [c.url, c.body])).toEqual([
      ['/pos/orders', { location_id: 1, items: [] }],
      ['/pos/orders', { location_id: 1, items: [] }],
      ['/pos/orders/12/payment', { payment_method: 'cash', amount_paid: 5 }],
    ]);
    expect(orders().queue).toEqual([]);
  });

  it('fail when the create answers without an order id', async () => {
    orders().enqueue({}, { payment_method: 'cash', amount_paid: 5 });
    const api = { createOrder: vi.fn().mockResolvedValue({ ok: true }), chargeOrder: vi.fn() };
    await syncOfflineOrders(orderSender(api));
    expect(orders().queue[0]).toMatchObject({ status: 'failed', lastError: 'Order creation did not return a valid order ID.' });
    expect(api.chargeOrder).not.toHaveBeenCalled();
  });
});

describe('reconnection', () => {
  it('dispatches the pending count when the browser comes back online', () => {
    const seen: unknown[] = [];
    const listener = (e: Event) => seen.push((e as CustomEvent).detail);
    window.addEventListener(RECONNECTED_EVENT, listener);
    window.dispatchEvent(new Event('offline'));
    expect(orders().online).toBe(false);
    window.dispatchEvent(new Event('online'));
    orders().enqueue({});
    orders().enqueue({});
    window.dispatchEvent(new Event('online'));
    window.removeEventListener(RECONNECTED_EVENT, listener);
    expect(orders().online).toBe(true);
    expect(seen).toEqual([{ count: 2 }]);
  });
});

describe('register sessions and cash', () => {
  const sessions = (list: unknown) => vi.fn().mockResolvedValue(list);
  // Two registers of one location, each with its session open.
  const twoRegisters = { sessions: [{ id: 3, status: 'closed', terminalId: 2 }, { id: 8, status: 'open', terminalId: 1 }, { id: 9, status: 'open', terminalId: 2 }] };

  it.each([
    [twoRegisters, 2, 9],
    [twoRegisters, 1, 8],
    [twoRegisters, 5, null],
    [twoRegisters, null, null],
    [{ sessions: [{ id: 4, status: 'open', terminal_id: '2' }] }, 2, 4],
    [{ sessions: [{ status: 'open', terminalId: 2 }] }, 2, null],
    [{ sessions: [{ id: 4, status: 'open' }] }, 2, null],
    [{ sessions: [] }, 2, null],
    [{}, 2, null],
  ])('resolveOpenSessionId(%j) for terminal %s', async (reply, terminalId, id) => {
    const result = resolveOpenSessionId(terminalId, sessions(reply));
    if (id === null) await expect(result).rejects.toThrow('No open register session found.');
    else await expect(result).resolves.toBe(id);
  });

  it('passes on a failed session read as its ApiError', async () => {
    const error = apiError(0, 'NETWORK_ERROR', 'Offline and no local copy exists yet.');
    await expect(resolveOpenSessionId(2, vi.fn().mockRejectedValue(error))).rejects.toBe(error);
  });

  it.each([
    [80, '100', { closing_float: 100, expected: 80, variance: 20 }],
    [80, '', { closing_float: 0, expected: 80, variance: -80 }],
    [80.2, '100.1', { closing_float: 100.1, expected: 80.2, variance: 19.9 }],
    [0.3, '0.1', { closing_float: 0.1, expected: 0.3, variance: -0.2 }],
    // A float of 10 with 30 paid out: the drawer owes 20, so a count of 0 is 20 over.
    [-20, '0', { closing_float: 0, expected: -20, variance: 20 }],
    [-20, '5.55', { closing_float: 5.55, expected: -20, variance: 25.55 }],
    [Number.NaN, '10', { closing_float: 10, expected: 0, variance: 10 }],
  ])('computeCloseSession(%s, %j)', (expected, actualInput, result) => {
    expect(computeCloseSession({ expected, actualInput })).toEqual(result);
  });

  it.each([['-1'], ['ten']])('computeCloseSession refuses %j', (actualInput) => {
    expect(() => computeCloseSession({ expected: 1, actualInput })).toThrow('Enter a valid counted cash amount.');
  });

  describe('closeSessionWithFallback', () => {
    const payload = { closing_float: 120.5, expected: 100, variance: 20.5 };

    it('closes the session it resolved with the counted float', async () => {
      const closeSession = vi.fn().mockResolvedValue({});
      const enqueue = vi.fn();
      expect(await closeSessionWithFallback({ payload, closeSession, enqueue, resolveSessionId: async () => 4 })).toEqual({ status: 'online' });
      expect(closeSession).toHaveBeenCalledWith(4, { closing_float: 120.5 });
      expect(enqueue).not.toHaveBeenCalled();
    });

    it.each([
      ['no connection', apiError(0, 'NETWORK_ERROR', 'Offline'), 'queued'],
      ['a server fault', apiError(503, 'SERVER_ERROR', 'Down'), 'queued'],
      ['no open session', new NoOpenSessionError(), 'thrown'],
      ['an already closed session', apiError(409, 'CONFLICT', 'This session is already closed'), 'thrown'],
    ])('with %s the close is %s', async (_name, failure, outcome) => {
      const enqueue = vi.fn();
      const result = closeSessionWithFallback({ payload, closeSession: vi.fn().mockRejectedValue(failure), enqueue, resolveSessionId: async () => 4 });
      if (outcome === 'queued') {
        expect(await result).toEqual({ status: 'queued' });
        expect(enqueue).toHaveBeenCalledWith(payload);
      } else {
        await expect(result).rejects.toBe(failure);
        expect(enqueue).not.toHaveBeenCalled();
      }
    });
  });

  it('session close runner posts only the counted float to its own terminal\'s open session', async () => {
    useSessionCloseQueueStore.getState().enqueue({ closing_float: 120.5, expected: 100, variance: 20.5 }, 2);
    const closeSession = vi.fn().mockResolvedValue({});
    await syncSessionCloses(sessionCloseSender({ getSessions: sessions(twoRegisters), closeSession }));
    expect(closeSession).toHaveBeenCalledWith(9, { closing_float: 120.5 });
    useSessionCloseQueueStore.getState().enqueue({ closing_float: 1, expected: 1, variance: 0 }, 5);
    await syncSessionCloses(sessionCloseSender({ getSessions: sessions(twoRegisters), closeSession }));
    expect(closeSession).toHaveBeenCalledTimes(1);
    expect(useSessionCloseQueueStore.getState().queue[0]).toMatchObject({ status: 'failed', lastError: 'No open register session found.' });
  });

  const movement = (session_id: number): CashMovementPayload => ({
    branch_id: 1, terminal_id: 2, session_id, employee_id: 3, amount: 10.004, reason: null,
  });

  it.each([
    ['drop', 'cashDrop'], ['paid_out', 'cashPickup'], ['paid_in', 'cashAdjust'],
  ])('sends a %s through %s', async (action, method) => {
    const api = { getSessions: sessions(twoRegisters), cashDrop: vi.fn(), cashPickup: vi.fn(), cashAdjust: vi.fn() };
    await syncCashMovement(action, movement(0), api);
    expect(api[method as 'cashDrop']).toHaveBeenCalledWith({ ...movement(9), amount: 10 });
    await syncCashMovement(action, movement(7), api);
    expect(api[method as 'cashDrop']).toHaveBeenLastCalledWith({ ...movement(7), amount: 10 });
    expect(api.getSessions).toHaveBeenCalledTimes(1);
  });

  it('cash movement runner goes through syncCashMovement', async () => {
    useCashMovementQueueStore.getState().enqueue({ action: 'drop', payload: movement(0) });
    const api = { getSessions: sessions(twoRegisters), cashDrop: vi.fn(), cashPickup: vi.fn(), cashAdjust: vi.fn() };
    expect(await syncCashMovements(cashMovementSender(api))).toEqual({ attempted: 1, synced: 1, failed: 0 });
    expect(api.cashDrop).toHaveBeenCalledWith({ ...movement(9), amount: 10 });
  });

  it('a queued close waits for the movements of its terminal queued before it', async () => {
    useCashMovementQueueStore.getState().enqueue({ action: 'drop', payload: movement(0) });
    useCashMovementQueueStore.getState().enqueue({ action: 'drop', payload: { ...movement(0), terminal_id: 1 } });
    useSessionCloseQueueStore.getState().enqueue({ closing_float: 50, expected: 50, variance: 0 }, 2);
    const closeSession = vi.fn().mockResolvedValue({});
    const closes = () => syncSessionCloses(sessionCloseSender({ getSessions: sessions(twoRegisters), closeSession }));
    expect(await closes()).toEqual({ attempted: 0, synced: 0, failed: 0 });
    expect(useSessionCloseQueueStore.getState().queue[0]?.status).toBe('pending');

    // Terminal 2's drop is sent (terminal 1's, still waiting, is no business of this close).
    const api = { getSessions: sessions(twoRegisters), cashDrop: vi.fn(), cashPickup: vi.fn(), cashAdjust: vi.fn() };
    await syncCashMovements((entry) => (entry.payload.terminal_id === 2 ? cashMovementSender(api)(entry) : Promise.reject(apiError(0, 'NETWORK_ERROR', 'Offline'))));
    expect(await closes()).toEqual({ attempted: 1, synced: 1, failed: 0 });
    expect(closeSession).toHaveBeenCalledWith(9, { closing_float: 50 });
  });
});
