import { act, renderHook } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { loadStored } from '@/api/localFirst/loadStored';
import { installReplayTriggers } from '@/api/localFirst/triggers';
import { fakeHttp, setOnline } from '@/test/fakeHttp';
import { useOfflineQueueStore } from '../queues/offlineQueue';
import { useQueueSync } from '../queues/useQueueSync';
import { serverCalls } from '../serverCalls';
import { eventually } from '@/test/eventually';

vi.mock('../serverCalls', () => {
  const serverCalls = {
    createOrder: vi.fn(), chargeOrder: vi.fn(), getSessions: vi.fn(), closeSession: vi.fn(),
    cashDrop: vi.fn(), cashPickup: vi.fn(), cashAdjust: vi.fn(),
  };
  return { serverCalls, directCalls: () => serverCalls };
});
const calls = vi.mocked(serverCalls);
const settle = () => act(async () => { await new Promise((r) => setTimeout(r, 0)); });

// The layer's replay trigger, on a back office whose own queue is empty; its database side
// loaded up front, as a page has it after its first call.
installReplayTriggers(fakeHttp().http);
await loadStored();
const goOnline = (online: boolean) => {
  setOnline(online);
  window.dispatchEvent(new Event(online ? 'online' : 'offline'));
};

beforeEach(() => {
  localStorage.clear();
  for (const fn of Object.values(calls)) fn.mockReset();
  calls.createOrder.mockResolvedValue({ orderId: 40 });
  calls.chargeOrder.mockResolvedValue({});
  useOfflineQueueStore.setState({ queue: [], online: false });
});

describe('useQueueSync', () => {
  it('waits while offline, sends when the terminal comes online, and again on each replay trigger', async () => {
    goOnline(false);
    useOfflineQueueStore.getState().enqueue({ location_id: 1 }, { payment_method: 'cash', amount_paid: 9.5 });
    renderHook(() => useQueueSync());
    await settle();
    expect(calls.createOrder).not.toHaveBeenCalled();

    act(() => goOnline(true));
    expect(useOfflineQueueStore.getState().online).toBe(true);
    await eventually(() => expect(useOfflineQueueStore.getState().queue).toEqual([]));
    expect(calls.createOrder).toHaveBeenCalledTimes(1);
    expect(calls.chargeOrder).toHaveBeenCalledWith(40, { payment_method: 'cash', amount_paid: 9.5 });

    useOfflineQueueStore.getState().enqueue({ location_id: 2 });
    act(() => window.dispatchEvent(new Event('zorvu-local-first-sync')));
    await eventually(() => expect(calls.createOrder).toHaveBeenCalledTimes(2));
    expect(calls.createOrder).toHaveBeenLastCalledWith({ location_id: 2 });
  });

  it('a reconnection during a pass sends nothing twice', async () => {
    let release = () => {};
    calls.createOrder.mockImplementationOnce(() => new Promise((r) => { release = () => r({ id: 7 }); }));
    useOfflineQueueStore.getState().enqueue({ location_id: 1 }, { payment_method: 'cash', amount_paid: 3 });
    goOnline(true);
    renderHook(() => useQueueSync());
    await eventually(() => expect(calls.createOrder).toHaveBeenCalledTimes(1));
    act(() => window.dispatchEvent(new Event('online')));
    await act(async () => release());
    await eventually(() => expect(useOfflineQueueStore.getState().queue).toEqual([]));
    await settle();
    expect(calls.createOrder).toHaveBeenCalledTimes(1);
    expect(calls.chargeOrder).toHaveBeenCalledTimes(1);
  });
});
