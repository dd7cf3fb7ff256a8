import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clearLocalDb, fakeHttp, ok, refused, setOnline, unreachable, type SentCall } from '@/test/fakeHttp';
import { localFirstClient } from './client';
import { localDb } from './db';
import { replayMutations } from './replay';
import { requestKey } from './requestKey';
import type { ApiResult, JsonRecord } from './types';

beforeEach(clearLocalDb);

const SALE = { items: [{ name: 'Tea', unit_price: 3.5, quantity: 2 }] };

/** A sale made offline: its create, its payment and a loyalty earn naming its local id. */
async function offlineSale(): Promise<number> {
  setOnline(false);
  const api = localFirstClient(fakeHttp().http);
  const created = await api.post<JsonRecord>('/pos/orders', SALE);
  if (!created.ok) throw new Error('not queued');
  const local = created.data.id as number;
  await api.post(`/pos/orders/${local}/payment`, { payment_method: 'cash', amount_paid: 7 });
  await api.post('/pos/loyalty/earn', { customer_id: 4, points: 7, order_id: local });
  return local;
}

/** The back office: the create answers with `create` until told otherwise, then with order 901. */
function backOffice(create: () => ApiResult<unknown> | undefined) {
  return fakeHttp((call: SentCall) => {
    if (call.url === '/pos/orders') return create() ?? ok({ id: 901, status: 'pending' });
    return ok({ ok: true });
  });
}

const rows = async () => (await localDb.apiMutations.orderBy('createdAt').toArray()).map((row) => [row.url, row.status, row.lastError]);

describe('writes naming a local id', () => {
  it.each([
    ['no answer', unreachable()],
    ['a 503', refused(503, 'SERVER_ERROR', 'Back office is restarting')],
    ['a 429', refused(429, 'RATE_LIMITED', 'Slow down')],
  ])('wait while their create meets %s, and then go to the server id', async (_what, failure) => {
    const local = await offlineSale();
    setOnline(true);
    let down = true;
    const { http, calls } = backOffice(() => (down ? failure : undefined));
    await replayMutations(http);
    expect(calls.map((call) => call.url)).toEqual(['/pos/orders']);
    expect((await rows()).map(([url, status]) => [url, status])).toEqual([
      ['/pos/orders', 'pending'],
      [`/pos/orders/${local}/payment`, 'pending'],
      ['/pos/loyalty/earn', 'pending'],
    ]);

    down = false;
    await replayMutations(http);
    expect(calls.slice(1).map((call) => [call.url, call.body])).toEqual([
      ['/pos/orders', SALE],
      ['/pos/orders/901/payment', { payment_method: 'cash', amount_paid: 7 }],
      ['/pos/loyalty/earn', { customer_id: 4, points: 7, order_id: 901 }],
    ]);
    expect(await localDb.apiMutations.count()).toBe(0);
  });

  it('fail with the reason of a create refused for good, and are never sent', async () => {
    const local = await offlineSale();
    setOnline(true);
    const { http, calls } = backOffice(() => refused(422, 'VALIDATION', 'Menu item 3 no longer exists'));
    await replayMutations(http);
    await replayMutations(http);
    expect(calls.map((call) => call.url)).toEqual(['/pos/orders']);
    expect(await rows()).toEqual([
      ['/pos/orders', 'failed', 'Menu item 3 no longer exists'],
      [`/pos/orders/${local}/payment`, 'failed', 'Menu item 3 no longer exists'],
      ['/pos/loyalty/earn', 'failed', 'Menu item 3 no longer exists'],
    ]);
    // Made online afterwards, a write for that order fails the same way at once.
    const later = await localFirstClient(http).post(`/pos/orders/${local}/void`, {});
    expect(later).toMatchObject({ ok: false, error: { status: 422, message: 'Menu item 3 no longer exists' } });
    expect(calls).toHaveLength(1);
  });

  it('go to the server id when made after their create was reconciled, offline or online, in a later page too', async () => {
    const local = await offlineSale();
    setOnline(true);
    const { http, calls } = backOffice(() => undefined);
    await replayMutations(http);
    expect(await localDb.apiIdLinks.toArray()).toEqual([expect.objectContaining({ root: '/pos/orders', localId: String(local), serverId: 901 })]);

    setOnline(false);
    await localFirstClient(fakeHttp().http).post(`/pos/orders/${local}/refund`, { amount: 2 });
    expect((await localDb.apiMutations.toArray()).map((row) => row.url)).toEqual(['/pos/orders/901/refund']);
    setOnline(true);
    await replayMutations(http);
    await localFirstClient(http).post(`/pos/orders/${local}/send-to-kitchen`, { order_id: local });
    expect(calls.slice(3).map((call) => [call.url, call.body])).toEqual([
      ['/pos/orders/901/refund', { amount: 2 }],
      ['/pos/orders/901/send-to-kitchen', { order_id: 901 }],
    ]);
  });

  it('made online while their create is still queued, wait behind it instead of being sent', async () => {
    setOnline(false);
    const created = await localFirstClient(fakeHttp().http).post<JsonRecord>('/pos/orders', SALE);
    const local = created.ok ? (created.data.id as number) : 0;
    setOnline(true);
    const { http, calls } = fakeHttp(() => new Promise<never>(() => {}));
    const charged = await localFirstClient(http).post<JsonRecord>(`/pos/orders/${local}/payment`, { payment_method: 'card', amount_paid: 7 });
    expect(charged).toMatchObject({ ok: true, data: { pendingSync: true } });
    expect(calls.filter((call) => call.url.includes(String(local)))).toEqual([]);
    expect((await rows()).map(([url]) => url)).toEqual(['/pos/orders', `/pos/orders/${local}/payment`]);
  });

  it('never take a local id that an earlier create was reconciled from', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_800_000_000_000);
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    const first = await offlineSale();
    setOnline(true);
    await replayMutations(backOffice(() => undefined).http);
    const again = await offlineSale();
    vi.mocked(Date.now).mockRestore();
    vi.mocked(Math.random).mockRestore();
    expect(again).not.toBe(first);
    setOnline(true);
    const { http, calls } = fakeHttp((call) => (call.url === '/pos/orders' ? ok({ id: 902 }) : ok({})));
    await replayMutations(http);
    expect(calls.map((call) => call.url)).toEqual(['/pos/orders', '/pos/orders/902/payment', '/pos/loyalty/earn']);
  });
});

describe('writes naming an id the back office gave', () => {
  it('go as they are, reading nothing from the local database', async () => {
    setOnline(true);
    const { http, calls } = fakeHttp((call) => (call.url === '/pos/orders' ? ok({ id: 77 }) : ok({})));
    const api = localFirstClient(http);
    await api.post('/pos/orders', SALE);
    const reads = vi.spyOn(localDb.apiIdLinks, 'bulkGet');
    await api.post('/pos/orders/77/payment', { payment_method: 'cash', amount_paid: 7 });
    await api.post('/pos/loyalty/earn', { customer_id: 4, points: 7, order_id: 77 });
    expect(reads).not.toHaveBeenCalled();
    expect(calls.map((call) => call.url)).toEqual(['/pos/orders', '/pos/orders/77/payment', '/pos/loyalty/earn']);
  });

  it('are never taken for a local one: no queued create answers with that id', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_800_000_000_000);
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    setOnline(true);
    await localFirstClient(fakeHttp(() => ok({ id: 1_800_000_000_500 })).http).post('/pos/orders', SALE);
    const local = await offlineSale();
    expect(local).not.toBe(1_800_000_000_500);
  });
});

describe('list patches of a replayed row', () => {
  it('are written with the row, so a later online write to the same order is not undone', async () => {
    setOnline(true);
    const seed = localFirstClient(fakeHttp(() => ok({ orders: [{ id: 7, status: 'pending' }] })).http);
    await seed.get('/pos/orders');
    setOnline(false);
    await localFirstClient(fakeHttp().http).post('/pos/orders/7/payment', { payment_method: 'card', amount_paid: 7 });
    await localFirstClient(fakeHttp().http).post('/pos/cash/drop', { amount: 1 });
    setOnline(true);
    // The refund is made online while the pass is still busy with the next row.
    const { http } = fakeHttp(async (call) => {
      if (call.url === '/pos/cash/drop') await localFirstClient(http).post('/pos/orders/7/refund', { amount: 7 });
      return ok({});
    });
    await replayMutations(http);
    const list = (await localDb.apiSnapshots.get(requestKey('/pos/orders')))?.responseBody as { orders: JsonRecord[] };
    expect(list.orders.map((order) => order.status)).toEqual(['refunded']);
  });
});
