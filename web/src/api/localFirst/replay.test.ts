import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clearLocalDb, fakeHttp, ok, refused, setOnline, settle, unreachable, type SentCall } from '@/test/fakeHttp';
import { backgroundDone } from './background';
import { localFirstClient } from './client';
import { durableDb, localDb } from './db';
import { IDEMPOTENCY_HEADER, INTERRUPTED, markInterrupted, REPLAY_WINDOW, replayMutations } from './replay';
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

// The order list as its screen reads it: a page. Only a remembered page is patched.
const PAGE = { page: 1 };
const rememberOrderPage = () =>
  localDb.apiSnapshots.put({ key: requestKey('/pos/orders', PAGE), method: 'get', url: '/pos/orders', params: PAGE, responseBody: { orders: [] }, updatedAt: 1 });
async function orderPage(): Promise<{ orders: JsonRecord[] }> {
  await backgroundDone();
  return (await localDb.apiSnapshots.get(requestKey('/pos/orders', PAGE)))?.responseBody as { orders: JsonRecord[] };
}

async function queueOffline(write: (api: ReturnType<typeof localFirstClient>) => Promise<unknown>) {
  setOnline(false);
  await write(localFirstClient(fakeHttp().http));
}

describe('replaying a sale made offline', () => {
  it('sends the create once and re-addresses the payment and the loyalty earn to the server id', async () => {
    await rememberOrderPage();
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

    const list = await orderPage();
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
    [403, 'FORBIDDEN', 'failed'],
    [401, 'UNAUTHORIZED', 'pending'],
  ] as const)('a %s on the second row ends the pass and leaves the third untouched', async (status, code, after) => {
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
      [after, 1, 'Not allowed'],
      ['pending', 0, undefined],
    ]);
  });

  it('keeps rows that met no answer, a 5xx or a 429 pending for later passes; a 4xx refusal is final', async () => {
    await queueOffline(async (api) => {
      for (let amount = 1; amount <= 4; amount += 1) await api.post('/pos/cash/drop', { amount });
    });
    setOnline(true);
    const answers: Record<number, ApiResult<unknown>> = {
      1: refused(422, 'VALIDATION', 'Amount too large'),
      2: unreachable(),
      3: refused(503, 'SERVER_ERROR', 'Restarting'),
      4: refused(429, 'RATE_LIMITED', 'Slow down'),
    };
    let down = true;
    const { http, calls } = fakeHttp((call) => (down ? (answers[(call.body as JsonRecord).amount as number] as ApiResult<unknown>) : ok({})));
    await replayMutations(http);
    expect((await localDb.apiMutations.orderBy('createdAt').toArray()).map((row) => [row.status, row.lastError])).toEqual([
      ['failed', 'Amount too large'],
      ['pending', 'Unable to reach the server. Check your connection.'],
      ['pending', 'Restarting'],
      ['pending', 'Slow down'],
    ]);
    down = false;
    await replayMutations(http);
    expect(calls.slice(4).map((call) => (call.body as JsonRecord).amount)).toEqual([2, 3, 4]);
    expect((await localDb.apiMutations.toArray()).map((row) => [row.status, row.retries])).toEqual([['failed', 1]]);
  });

  it.each([
    ['the lists', [durableDb.apiSnapshots, localDb.apiSnapshots]],
    ['the log', [durableDb.apiRequestLog, localDb.apiRequestLog]],
    ['the lists and the log', [durableDb.apiSnapshots, localDb.apiSnapshots, durableDb.apiRequestLog, localDb.apiRequestLog]],
  ])('does not send a row again when writing %s after its success failed', async (_what, tables) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await queueOffline((api) => api.post('/pos/orders', { items: [] }));
    setOnline(true);
    const { http, calls } = server();
    const spies = tables.flatMap((table) => [vi.spyOn(table, 'bulkPut'), vi.spyOn(table, 'put')]).map((spy) => spy.mockRejectedValue(new Error('disk full')));
    await replayMutations(http);
    for (const spy of spies) spy.mockRestore();
    expect(await localDb.apiMutations.count()).toBe(0);
    expect((await localDb.apiIdLinks.toArray()).map((link) => link.serverId)).toEqual([901]);
    await replayMutations(http);
    expect(calls).toHaveLength(1);
  });

  it('a row whose sending was cut off stays "syncing" in that page; after a restart it is uncertain and sent again with the same key', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await queueOffline((api) => api.post('/pos/orders', { items: [] }));
    setOnline(true);
    const { http, calls } = server();
    const drop = vi.spyOn(durableDb.apiMutations, 'bulkDelete').mockRejectedValue(new Error('disk full'));
    await replayMutations(http);
    drop.mockRestore();
    await replayMutations(http);
    expect(calls).toHaveLength(1);
    expect((await localDb.apiMutations.toArray()).map((row) => row.status)).toEqual(['syncing']);

    await markInterrupted();
    expect((await localDb.apiMutations.toArray()).map((row) => [row.status, row.uncertain, row.lastError])).toEqual([['pending', true, INTERRUPTED]]);
    await replayMutations(http);
    expect(calls).toHaveLength(2);
    const keys = calls.map((call) => (call.config?.headers as Record<string, string>)[IDEMPOTENCY_HEADER]);
    expect(keys[0]).toMatch(/^api_\d+_[0-9a-z]{6}$/);
    expect(keys[1]).toBe(keys[0]);
    expect(await localDb.apiMutations.count()).toBe(0);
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

describe('passes over many rows, settled several at a time', () => {
  const keyOf = (call: SentCall) => (call.config?.headers as Record<string, string>)[IDEMPOTENCY_HEADER] as string;

  /** Queues a create and a payment for each of n sales, offline; returns their local ids. */
  async function queueSales(n: number): Promise<number[]> {
    const ids: number[] = [];
    await queueOffline(async (api) => {
      for (let i = 0; i < n; i += 1) {
        const created = await api.post<JsonRecord>('/pos/orders', { items: [{ name: 'Tea', unit_price: 2, quantity: 1 }] });
        if (created.ok) ids.push(created.data.id as number);
      }
      for (const id of ids) await api.post(`/pos/orders/${id}/payment`, { payment_method: 'card', amount_paid: 2 });
    });
    return ids;
  }

  it('sends each row once, in order, each marked "syncing" in the database before it is sent, across several windows', async () => {
    const sales = REPLAY_WINDOW + 3;
    await rememberOrderPage();
    await queueSales(sales);
    setOnline(true);
    const seen: string[] = [];
    let next = 900;
    const { http, calls } = fakeHttp(async (call) => {
      seen.push((await durableDb.apiMutations.get(keyOf(call)))?.status ?? 'gone');
      if (call.url === '/pos/orders') return ok({ id: (next += 1), status: 'pending' });
      return ok({ ok: true });
    });
    await replayMutations(http);

    expect(seen).toEqual(Array(2 * sales).fill('syncing'));
    expect(new Set(calls.map(keyOf)).size).toBe(2 * sales);
    const payments = calls.slice(sales).map((call) => call.url);
    expect(payments).toEqual(Array.from({ length: sales }, (_, i) => `/pos/orders/${901 + i}/payment`));
    expect(await localDb.apiMutations.count()).toBe(0);
    const list = await orderPage();
    expect(list.orders).toHaveLength(sales);
    expect(list.orders.every((order) => order.status === 'paid' && (order.id as number) > 900)).toBe(true);
    expect(await localDb.apiRequestLog.where('status').equals('ok').count()).toBe(2 * sales);
  });

  it.each([
    ['no answer', unreachable(), 'pending'],
    ['a 503', refused(503, 'SERVER_ERROR', 'Back office is restarting'), 'pending'],
    ['a refusal', refused(422, 'VALIDATION', 'Menu item 3 no longer exists'), 'failed'],
  ])('a payment in a later window than its create, which met %s, is never sent with the local id', async (_what, failure, status) => {
    const sales = REPLAY_WINDOW + 3;
    await queueSales(sales);
    setOnline(true);
    const { http, calls } = fakeHttp((call) => (call.url === '/pos/orders' ? failure : ok({ ok: true })));
    await replayMutations(http);
    expect(calls.map((call) => call.url)).toEqual(Array(sales).fill('/pos/orders'));
    const left = await durableDb.apiMutations.orderBy('createdAt').toArray();
    expect(left.map((row) => row.status)).toEqual(Array(2 * sales).fill(status));
  });

  it("a payment left due by a pass that ended after its create's refusal fails with the create's reason in the next, unsent", async () => {
    const [local] = await queueSales(1);
    setOnline(true);
    const { http, calls } = fakeHttp((call) => {
      if (call.url !== '/pos/orders') return ok({ ok: true });
      setOnline(false);
      return refused(422, 'VALIDATION', 'Menu item 3 no longer exists');
    });
    await replayMutations(http);
    expect((await durableDb.apiMutations.orderBy('createdAt').toArray()).map((row) => row.status)).toEqual(['failed', 'pending']);
    setOnline(true);
    await replayMutations(http);
    expect(calls.map((call) => call.url)).toEqual(['/pos/orders']);
    const payment = await durableDb.apiMutations.where('url').equals(`/pos/orders/${local}/payment`).first();
    expect(payment).toMatchObject({ status: 'failed', lastError: 'Menu item 3 no longer exists' });
  });

  it('a pass ended midway puts the rows it marked and did not send back as they were', async () => {
    await queueOffline(async (api) => {
      for (let amount = 1; amount <= 6; amount += 1) await api.post('/pos/cash/drop', { amount });
    });
    const before = await localDb.apiMutations.orderBy('createdAt').toArray();
    setOnline(true);
    const { http, calls } = fakeHttp((call) => {
      if ((call.body as JsonRecord).amount === 3) setOnline(false);
      return ok({});
    });
    await replayMutations(http);
    expect(calls.map((call) => (call.body as JsonRecord).amount)).toEqual([1, 2, 3]);
    expect(await localDb.apiMutations.orderBy('createdAt').toArray()).toEqual(before.slice(3));
  });

  it('an online write made while the pass runs lands after what the pass had accepted', async () => {
    await rememberOrderPage();
    setOnline(false);
    const offline = localFirstClient(fakeHttp().http);
    const created = await offline.post<JsonRecord>('/pos/orders', { items: [] });
    await offline.post('/pos/cash/drop', { amount: 1 });
    setOnline(true);
    let release: () => void = () => {};
    const gate = new Promise<void>((resolve) => {
      release = resolve;
    });
    const { http, calls } = fakeHttp(async (call) => {
      if (call.url === '/pos/orders') return ok({ id: 901, status: 'pending' });
      if (call.url === '/pos/cash/drop') await gate;
      return ok({});
    });
    const pass = replayMutations(http);
    // The create is accepted, its row settled at once, its lists still pending, when the payment is taken online.
    await vi.waitFor(() => expect(calls.map((call) => call.url)).toEqual(['/pos/orders', '/pos/cash/drop']));
    await vi.waitFor(async () => expect((await durableDb.apiMutations.toArray()).map((row) => row.url)).toEqual(['/pos/cash/drop']));
    const pending = (await localDb.apiSnapshots.get(requestKey('/pos/orders', PAGE)))?.responseBody as { orders: JsonRecord[] };
    expect(pending.orders.map((order) => order.id)).toEqual([created.ok && created.data.id]);
    await localFirstClient(http).post('/pos/orders/901/payment', { payment_method: 'card', amount_paid: 2 });
    release();
    await pass;
    const list = await orderPage();
    expect(list.orders).toEqual([expect.objectContaining({ id: 901, status: 'paid' })]);
    expect(created.ok && created.data.id).not.toBe(901);
  });

  it('a page ended right after an accepted write never sends it again; the next page sends what was marked and not answered, with its key', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await queueOffline(async (api) => {
      for (let amount = 1; amount <= 4; amount += 1) await api.post('/pos/cash/drop', { amount });
    });
    setOnline(true);
    // The first page's pass has row 1 accepted and hangs on row 2: its page ends there, before
    // the batch of lists and log lines is written.
    const first = fakeHttp((call) => ((call.body as JsonRecord).amount === 1 ? ok({}) : new Promise<never>(() => {})));
    void replayMutations(first.http);
    await vi.waitFor(() => expect(first.calls).toHaveLength(2));
    await vi.waitFor(async () => expect((await localDb.apiMutations.toArray()).map((row) => row.status)).toEqual(['syncing', 'syncing', 'syncing']));
    // The accepted row's log line is written with its settlement, not left for the batch.
    expect((await localDb.apiRequestLog.where('status').equals('ok').toArray()).map((line) => line.requestBody)).toEqual([{ amount: 1 }]);

    vi.resetModules();
    const nextPage = await import('./replay');
    await nextPage.markInterrupted();
    const second = fakeHttp(() => ok({}));
    await nextPage.replayMutations(second.http);
    expect(second.calls.map((call) => (call.body as JsonRecord).amount)).toEqual([2, 3, 4]);
    expect(keyOf(second.calls[0] as SentCall)).toBe(keyOf(first.calls[1] as SentCall));
    expect(await localDb.apiMutations.count()).toBe(0);
  });

  it('a page ended right after a refusal keeps the write failed with its reason, and the next page does not send it', async () => {
    await queueOffline(async (api) => {
      for (let amount = 1; amount <= 2; amount += 1) await api.post('/pos/cash/drop', { amount });
    });
    setOnline(true);
    // Row 1 is refused for good and the pass hangs on row 2: its page ends there. A page of its
    // own, as the pass of the case above still hangs in the first.
    const first = fakeHttp((call) => ((call.body as JsonRecord).amount === 1 ? refused(422, 'VALIDATION', 'The drawer is closed') : new Promise<never>(() => {})));
    vi.resetModules();
    void (await import('./replay')).replayMutations(first.http);
    await vi.waitFor(() => expect(first.calls).toHaveLength(2));
    await vi.waitFor(async () => expect((await localDb.apiMutations.orderBy('createdAt').toArray()).map((row) => row.status)).toEqual(['failed', 'syncing']));

    vi.resetModules();
    const nextPage = await import('./replay');
    await nextPage.markInterrupted();
    const second = fakeHttp(() => ok({}));
    await nextPage.replayMutations(second.http);
    expect(second.calls.map((call) => (call.body as JsonRecord).amount)).toEqual([2]);
    const left = await localDb.apiMutations.toArray();
    expect(left).toHaveLength(1);
    expect(left[0]).toMatchObject({ status: 'failed', lastError: 'The drawer is closed' });
  });
});
