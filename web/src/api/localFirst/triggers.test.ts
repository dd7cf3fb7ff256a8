import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearLocalDb, fakeHttp, ok, refused, setOnline, settle } from '@/test/fakeHttp';
import type { ResultClient } from './types';
import { eventually } from '@/test/eventually';

// What a test's layer hooked into the window, undone after it so layers of earlier tests stay quiet.
const installedListeners: Array<[string, EventListenerOrEventListenerObject]> = [];
const installedTimers: number[] = [];

afterEach(() => {
  for (const [type, listener] of installedListeners.splice(0)) window.removeEventListener(type, listener);
  for (const timer of installedTimers.splice(0)) window.clearTimeout(timer);
});

// Each test loads the layer afresh: the triggers install once per page load.
async function freshLayer() {
  vi.resetModules();
  const addListener = window.addEventListener.bind(window);
  const startTimer = window.setTimeout.bind(window);
  vi.spyOn(window, 'addEventListener').mockImplementation((type: string, listener: EventListenerOrEventListenerObject | null) => {
    if (!listener) return;
    installedListeners.push([type, listener]);
    addListener(type, listener);
  });
  vi.spyOn(window, 'setTimeout').mockImplementation(((handler: () => void, delay?: number) => {
    const timer = startTimer(handler, delay);
    installedTimers.push(timer);
    return timer;
  }) as typeof window.setTimeout);
  const client = await import('./client');
  const triggers = await import('./triggers');
  return { ...client, ...triggers };
}

async function queueOne(layer: Awaited<ReturnType<typeof freshLayer>>, amount: number) {
  setOnline(false);
  await layer.localFirstClient(fakeHttp().http).post('/pos/cash/drop', { amount });
}

beforeEach(clearLocalDb);

describe('installReplayTriggers', () => {
  it('a storm of triggers during a pass gives a single pass', async () => {
    const layer = await freshLayer();
    await queueOne(layer, 1);
    await queueOne(layer, 2);
    let release: () => void = () => {};
    const gate = new Promise<void>((resolve) => {
      release = resolve;
    });
    const { http, calls } = fakeHttp(async () => {
      await gate;
      return ok({});
    });
    setOnline(true);
    layer.installReplayTriggers(http);
    for (let i = 0; i < 5; i += 1) {
      window.dispatchEvent(new Event('online'));
      window.dispatchEvent(new Event('zorvu-local-first-sync'));
    }
    await settle();
    release();
    await settle(40);
    expect(calls.map((call) => call.body)).toEqual([{ amount: 1 }, { amount: 2 }]);
  });

  it('starts a pass on "online" and on the sync event, and installs only once', async () => {
    const layer = await freshLayer();
    const listen = vi.mocked(window.addEventListener);
    const { http, calls } = fakeHttp(() => ok({}));
    setOnline(false);
    layer.installReplayTriggers(http);
    layer.installReplayTriggers(http as ResultClient);
    expect(listen.mock.calls.map(([type]) => type)).toEqual(['online', 'zorvu-local-first-sync']);

    await queueOne(layer, 1);
    setOnline(true);
    window.dispatchEvent(new Event('online'));
    await settle(40);
    await queueOne(layer, 2);
    setOnline(true);
    window.dispatchEvent(new CustomEvent('zorvu-local-first-sync'));
    await settle(40);
    expect(calls.map((call) => call.body)).toEqual([{ amount: 1 }, { amount: 2 }]);
  });

  it.each([
    [true, 1],
    [false, 0],
  ])('runs once 500 ms after installing when online=%s', async (online, expected) => {
    const layer = await freshLayer();
    await queueOne(layer, 1);
    setOnline(online);
    const { http, calls } = fakeHttp(() => ok({}));
    layer.installReplayTriggers(http);
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(calls).toHaveLength(0);
    // A timer ending after the layer's has its start-up pass begun (or not) by the time it runs.
    await new Promise((resolve) => setTimeout(resolve, 400));
    await eventually(() => expect(calls).toHaveLength(expected));
  });

  it('follows a pass that left rows due with another, untriggered, and stops once nothing is due', async () => {
    const layer = await freshLayer();
    await queueOne(layer, 1);
    setOnline(true);
    let answers = 0;
    const { http, calls } = fakeHttp(() => (answers++ === 0 ? refused(503, 'SERVER_ERROR', 'Restarting') : ok({})));
    layer.startReplay(http);
    await eventually(() => expect(calls).toHaveLength(2));
    await eventually(async () => expect(await import('./db').then(({ localDb }) => localDb.apiMutations.count())).toBe(0));
    // One retry, and none scheduled once nothing is due.
    const delays = vi.mocked(window.setTimeout).mock.calls.map(([, delay]) => delay ?? 0);
    expect(delays.filter((delay) => delay >= layer.RETRY_FIRST_MS)).toEqual([layer.RETRY_FIRST_MS]);
  });

  it("follows a trigger whose followers left entries due with another pass, untriggered, though the layer's own queue is empty", async () => {
    const layer = await freshLayer();
    setOnline(true);
    const left = [1, 0];
    const runs: number[] = [];
    layer.afterReplay(() => {
      runs.push(Date.now());
      return Promise.resolve(left.shift() ?? 0);
    });
    layer.startReplay(fakeHttp(() => ok({})).http);
    await eventually(() => expect(runs).toHaveLength(2));
    await settle(40);
    expect(runs).toHaveLength(2);
    const delays = vi.mocked(window.setTimeout).mock.calls.map(([, delay]) => delay ?? 0);
    expect(delays.filter((delay) => delay >= layer.RETRY_FIRST_MS)).toEqual([layer.RETRY_FIRST_MS]);
  });
});
