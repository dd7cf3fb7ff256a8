import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clearLocalDb, fakeHttp, ok, refused, setOnline, settle, unreachable, type SentCall } from '@/test/fakeHttp';
import { localFirstClient } from './client';
import { localDb } from './db';
import { replayMutations } from './replay';
import { requestKey } from './requestKey';
import type { ApiResult, JsonRecord } from './types';

beforeEach(clearLocalDb);

/** A server that numbers created orders from 900 and records what it receives. */
function server(extra: (call: SentCall) => ApiResult<unknown> | undefined = () => undefined) {
  let next = 900;
  return fakeHttp((call) => {
    const special = extra(call);
    if (special) return special;
    if (call.method === 'post' && call.url === '/pos/orders') {
      next += 1;
      return ok({ id: next, order_number: `A-${next}`, status: 'pending', total: 7 });
    }
    return ok({ ok: true });
  });
}

async function queueOffline(write: (api: ReturnType<typeof localFirstClient>) => Promise<unknown>) {
  setOnline(false);
  await write(localFirstClient(fakeHttp().http));
}

describe('replaying a sale made offline', () => {
  it('sends the create once and re-addresses the payment and the loyalty earn to the server id', async () => {
    setOnline(false);
    const offline = localFirstClient(fakeHttp().http);
    const created = await offline.post<JsonRecord>('/pos/orders', { items: [{ name: 'Tea', unit_price: 3.5, quantity: 2 }] });
    if (!created.ok) throw new Error('not queued');
    const local = created.data.id as number;
    await offline.post(`/pos/orders/${local}/payment`, { payment_method: 'cash', amount_paid: 7 });
    await offline.post('/pos/loyalty/earn', { customer_id: 4, points: 7, order_id: local });

    const rows = await localDb.apiMutations.orderBy('createdAt').toArray();
    expect(rows.map((row) => row.url)).toEqual(['/pos/orders', `/pos/orders/${local}/payment`, '/pos/loyalty/earn']);
    expect(new Set(rows.map((row) => row.createdAt)).size).toBe(3);

    setOnline(true);
    const { http, calls } = server();
    await replayMutations(http);

    expect(calls.map((call) => [call.method, call.url, call.body])).toEqual([
      ['post', '/pos/orders', { items: [{ name: 'Tea', unit_price: 3.5, quantity: 2 }] }],
      ['post', '/pos/orders/901/payment', { payment_method: 'cash', amount_paid: 7 }],
      ['post', '/pos/loyalty/earn', { customer_id: 4, points: 7, order_id: 901 }],
    ]);
    expect(await localDb.apiMutations.count()).toBe(0);

    const list = (await localDb.apiSnapshots.get(requestKey('/pos/orders')))?.responseBody as { orders: JsonRecord[] };
    expect(list.orders).toHaveLength(1);
    expect(list.orders[0]).toMatchObject({ id: 901, orderId: 901, order_id: 901, status: 'paid', order_number: 'A-901' });
    expect(list.orders[0]).not.toHaveProperty('pendingSync');
    expect((await localDb.apiSnapshots.get(requestKey('/pos/orders/901')))?.responseBody).toMatchObject({ id: 901, status: 'paid' });
    const outcomes = (await localDb.apiRequestLog.where('status').equals('ok').toArray()).map((line) => line.url);
    expect(outcomes.sort()).toEqual(['/pos/loyalty/earn', '/pos/orders', '/pos/orders/901/payment']);

    await replayMutations(http);
    expect(calls).toHaveLength(3);
  });

  it('keeps the order of writes made in the same millisecond', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_800_000_000_000);
    await queueOffline(async (api) => {
      for (let i = 1; i <= 12; i += 1) await api.post('/pos/cash/drop', { amount: i });
    });
    vi.mocked(Date.now).mockRestore();
    setOnline(true);
    const { http, calls } = server();
    await replayMutations(http);
    expect(calls.map((call) => (call.body as JsonRecord).amount)).toEqual([1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12]);
  });

  it('gives creates made in the same millisecond their own local ids, so each payment reaches its own order', async () => {
    vi.spyOn(Date, 'now').mockReturnValue(1_800_000_000_000);
    vi.spyOn(Math, 'random').mockReturnValue(0.5);
    const ids: number[] = [];
    await queueOffline(async (api) => {
      for (let i = 0; i < 3; i += 1) {
        const created = await api.post<JsonRecord>('/pos/orders', { items: [] });
        if (created.ok) ids.push(created.data.id as number);
      }
      for (const id of ids) await api.post(`/pos/orders/${id}/payment`, { payment_method: 'card', amount_paid: 7 });
    });
    vi.mocked(Date.now).mockRestore();
    vi.mocked(Math.random).mockRestore();
    expect(new Set(ids).size).toBe(3);
    setOnline(true);
    const { http, calls } = server();
    await replayMutations(http);
    expect(calls.map((call) => call.url)).toEqual([
      '/pos/orders', '/pos/orders', '/pos/orders', '/pos/orders/901/payment', '/pos/orders/902/payment', '/pos/orders/903/payment',
    ]);
  });

  it('re-addresses the rows of a table created offline', async () => {
    setOnline(false);
    const offline = localFirstClient(fakeHttp().http);
    const table = await offline.post<JsonRecord>('/pos/tables', { label: 'Patio' });
    const local = table.ok ? (table.data.id as number) : 0;
    await offline.put(`/pos/tables/${local}/status`, { status: 'occupied' });
    setOnline(true);
    const { http, calls } = fakeHttp((call) => (call.url === '/pos/tables' ? ok({ id: 55, label: 'Patio' }) : ok({})));
    await replayMutations(http);
    expect(calls.map((call) => call.url)).toEqual(['/pos/tables', '/pos/tables/55/status']);
    const tables = ((await localDb.apiSnapshots.get(requestKey('/pos/tables')))?.responseBody as { tables: JsonRecord[] }).tables;
    expect(tables).toEqual([expect.objectContaining({ id: 55, label: 'Patio', status: 'occupied' })]);
  });
});

describe('failures during a pass', () => {
  it.each([
    [403, 'FORBIDDEN'],
    [401, 'UNAUTHORIZED'],
  ] as const)('a %s on the second row ends the pass and leaves the third untouched', async (status, code) => {
    await queueOffline(async (api) => {
      await api.post('/pos/cash/drop', { amount: 1 });
      await api.post('/pos/cash/drop', { amount: 2 });
      await api.post('/pos/cash/drop', { amount: 3 });
    });
    setOnline(true);
    const { http, calls } = fakeHttp((call) => ((call.body as JsonRecord).amount === 2 ? refused(status, code, 'Not allowed') : ok({})));
    await replayMutations(http);
    expect(calls).toHaveLength(2);
    const rows = await localDb.apiMutations.orderBy('createdAt').toArray();
    expect(rows.map((row) => [row.status, row.retries, row.lastError])).toEqual([
      ['failed', 1, 'Not allowed'],
      ['pending', 0, undefined],
    ]);
  });

  it('marks other failures and goes on; failed rows are tried again in later passes', async () => {
    await queueOffline(async (api) => {
      await api.post('/pos/cash/drop', { amount: 1 });
      await api.post('/pos/cash/drop', { amount: 2 });
    });
    setOnline(true);
    let down = true;
    const { http, calls } = fakeHttp((call) => ((call.body as JsonRecord).amount === 1 && down ? refused(422, 'VALIDATION', 'Bad') : unreachable()));
    await replayMutations(http);
    expect((await localDb.apiMutations.orderBy('createdAt').toArray()).map((row) => [row.status, row.retries])).toEqual([
      ['failed', 1],
      ['failed', 1],
    ]);
    down = false;
    await replayMutations(http);
    expect(calls).toHaveLength(4);
    expect((await localDb.apiMutations.orderBy('createdAt').toArray()).map((row) => row.retries)).toEqual([2, 2]);
  });

  it('does not send a row again when a local step after its success failed', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    await queueOffline((api) => api.post('/pos/orders', { items: [] }));
    setOnline(true);
    const { http, calls } = server();
    const put = vi.spyOn(localDb.apiSnapshots, 'bulkPut').mockRejectedValue(new Error('disk full'));
    vi.spyOn(localDb.apiRequestLog, 'bulkPut').mockRejectedValue(new Error('disk full'));
    await replayMutations(http);
    put.mockRestore();
    expect(warn).toHaveBeenCalledTimes(2);
    expect(await localDb.apiMutations.count()).toBe(0);
    await replayMutations(http);
    expect(calls).toHaveLength(1);
  });

  it('leaves an accepted row "syncing", never resent, when the queue itself cannot be updated', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await queueOffline((api) => api.post('/pos/orders', { items: [] }));
    setOnline(true);
    const { http, calls } = server();
    const drop = vi.spyOn(localDb.apiMutations, 'delete').mockRejectedValue(new Error('disk full'));
    await replayMutations(http);
    drop.mockRestore();
    await replayMutations(http);
    expect(calls).toHaveLength(1);
    expect((await localDb.apiMutations.toArray()).map((row) => row.status)).toEqual(['syncing']);
  });

  it('does nothing offline', async () => {
    await queueOffline((api) => api.post('/pos/cash/drop', { amount: 1 }));
    const { http, calls } = server();
    await replayMutations(http);
    expect(calls).toHaveLength(0);
  });
});

describe('passes', () => {
  it('a write queued during a pass waits for the next one; a second start during a pass is dropped', async () => {
    await queueOffline((api) => api.post('/pos/cash/drop', { amount: 1 }));
    setOnline(true);
    let release: () => void = () => {};
    const gate = new Promise<void>((resolve) => {
      release = resolve;
    });
    const { http, calls } = fakeHttp(async () => {
      await gate;
      return ok({});
    });
    const pass = replayMutations(http);
    await settle();
    await queueOffline((api) => api.post('/pos/cash/drop', { amount: 2 }));
    setOnline(true);
    await replayMutations(http);
    release();
    await pass;
    expect(calls.map((call) => (call.body as JsonRecord).amount)).toEqual([1]);
    expect(await localDb.apiMutations.count()).toBe(1);
  });

  it('an online write that succeeds starts a pass', async () => {
    await queueOffline((api) => api.post('/pos/cash/drop', { amount: 1 }));
    setOnline(true);
    const { http, calls } = server();
    await localFirstClient(http).post('/pos/customers', { name: 'Kim' });
    await settle();
    expect(calls.map((call) => call.url)).toEqual(['/pos/customers', '/pos/cash/drop']);
  });
});
