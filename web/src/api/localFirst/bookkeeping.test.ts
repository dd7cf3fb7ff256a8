import Dexie from 'dexie';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clearLocalDb, fakeHttp, ok, setOnline } from '@/test/fakeHttp';
import { backgroundDone } from './background';
import { localFirstClient } from './client';
import { LocalDatabase, localDb } from './db';
import { resolveLocalIds } from './localIds';
import { requestKey } from './requestKey';
import { tidyStorage } from './tidy';
import type { JsonRecord } from './types';

beforeEach(clearLocalDb);

const remembered = async (url: string, params?: JsonRecord) => {
  await backgroundDone();
  return (await localDb.apiSnapshots.get(requestKey(url, params)))?.responseBody;
};

describe('a write answers before its bookkeeping', () => {
  it('answers while its log line is still held, and a later offline read sees its list patch', async () => {
    setOnline(true);
    await localDb.apiSnapshots.put({ key: requestKey('/pos/tables'), method: 'get', url: '/pos/tables', responseBody: { tables: [] }, updatedAt: 1 });
    let release: () => void = () => {};
    const held = new Promise<void>((resolve) => {
      release = resolve;
    });
    const put = localDb.apiRequestLog.put.bind(localDb.apiRequestLog);
    vi.spyOn(localDb.apiRequestLog, 'put').mockImplementation(((...args: Parameters<typeof put>) => held.then(() => put(...args))) as never);
    const api = localFirstClient(fakeHttp(() => ok({ id: 31, label: 'Bar' })).http);

    expect(await api.post('/pos/tables', { label: 'Bar' })).toEqual(ok({ id: 31, label: 'Bar' }));
    expect(await localDb.apiRequestLog.count()).toBe(0);

    setOnline(false);
    const read = api.get<{ tables: JsonRecord[] }>('/pos/tables');
    release();
    const answer = await read;
    expect(answer.ok && answer.data.tables.map((table) => table.id)).toEqual([31]);
    await backgroundDone();
    expect((await localDb.apiRequestLog.toArray()).map((line) => line.status)).toEqual(['ok', 'cached']);
  });

  it('a queued write answers at once; its list patch and log line follow in the order the writes were made', async () => {
    setOnline(false);
    const api = localFirstClient(fakeHttp().http);
    const first = await api.post<JsonRecord>('/pos/tables', { label: 'T1' });
    await api.put(`/pos/tables/${first.ok ? String(first.data.id) : ''}/status`, { status: 'occupied' });
    expect(await remembered('/pos/tables')).toEqual({ tables: [expect.objectContaining({ label: 'T1', status: 'occupied' })] });
    const lines = await localDb.apiRequestLog.orderBy('createdAt').toArray();
    expect(lines.map((line) => [line.method, line.status])).toEqual([
      ['post', 'queued'],
      ['put', 'queued'],
    ]);
  });
});

describe('the order list', () => {
  it('a sale leaves its own remembered read and patches the remembered pages, but makes up no list of its own', async () => {
    setOnline(true);
    const page = { page: 1, page_size: 25 };
    const api = localFirstClient(fakeHttp(() => ok({ id: 77, status: 'pending' })).http);
    await api.post('/pos/orders', { items: [] });
    expect(await remembered('/pos/orders')).toBeUndefined();
    expect(await remembered('/pos/orders/77')).toMatchObject({ id: 77 });

    await localDb.apiSnapshots.put({ key: requestKey('/pos/orders', page), method: 'get', url: '/pos/orders', params: page, responseBody: { orders: [] }, updatedAt: 1 });
    await api.post('/pos/orders', { items: [] });
    expect(await remembered('/pos/orders', page)).toEqual({ orders: [expect.objectContaining({ id: 77 })] });
  });

  it('start-up upkeep drops a bare list an earlier version made, and keeps the pages and what this page read', async () => {
    const page = { page: 1 };
    const readNow = { key: `acct|${requestKey('/pos/orders')}`, account: 'acct', method: 'get' as const, url: '/pos/orders', responseBody: { orders: [{ id: 4 }] }, updatedAt: 50 };
    await localDb.apiSnapshots.bulkPut([
      { key: requestKey('/pos/orders'), method: 'get', url: '/pos/orders', responseBody: { orders: [{ id: 1 }] }, updatedAt: 1 },
      { key: `acct|${requestKey('/pos/orders')}`, account: 'acct', method: 'get', url: '/pos/orders', responseBody: { orders: [{ id: 2 }] }, updatedAt: 1 },
      { key: requestKey('/pos/orders', page), method: 'get', url: '/pos/orders', params: page, responseBody: { orders: [{ id: 3 }] }, updatedAt: 1 },
      { key: requestKey('/pos/tables'), method: 'get', url: '/pos/tables', responseBody: { tables: [] }, updatedAt: 1 },
    ]);
    await tidyStorage(10);
    expect((await localDb.apiSnapshots.toArray()).map((row) => row.key).sort()).toEqual([requestKey('/pos/orders', page), requestKey('/pos/tables')].sort());

    // A bare list read after the page started is a real read: the upkeep that follows keeps it.
    await localDb.apiSnapshots.put(readNow);
    await tidyStorage(10);
    expect((await localDb.apiSnapshots.get(readNow.key))?.responseBody).toEqual({ orders: [{ id: 4 }] });
  });
});

describe('finding a queued create by its local id', () => {
  it('rows queued by the earlier version of the database are found after the upgrade', async () => {
    const name = 'zorvu-pos-upgrade-test';
    const old = new Dexie(name);
    old.version(3).stores({
      apiSnapshots: 'key, method, url, updatedAt',
      apiMutations: 'id, status, createdAt, url',
      apiRequestLog: 'id, method, url, status, createdAt',
      apiIdLinks: 'key, createdAt',
    });
    const row = (id: string, url: string, answer: JsonRecord) => ({ id, method: 'post', url, optimisticResponse: answer, status: 'pending', retries: 0, createdAt: 1, updatedAt: 1 });
    await old.table('apiMutations').bulkAdd([
      row('api_1', '/pos/orders', { id: 1_700_000_000_123, orderId: 1_700_000_000_123 }),
      row('api_2', '/pos/tables', { id: 1_700_000_000_456 }),
      row('api_3', '/pos/cash/drop', { id: 1_700_000_000_789 }),
    ]);
    old.close();

    const upgraded = new LocalDatabase(name);
    const keys = (await upgraded.apiMutations.orderBy('id').toArray()).map((stored) => stored.localKey);
    expect(keys).toEqual(['/pos/orders/1700000000123', '/pos/tables/1700000000456', undefined]);
    expect((await upgraded.apiMutations.where('localKey').equals('/pos/orders/1700000000123').first())?.id).toBe('api_1');
    upgraded.close();
    await Dexie.delete(name);
  });

  it('a write naming a queued create waits for it, and one naming a text id that matches it does too, however many rows are queued', async () => {
    setOnline(false);
    const api = localFirstClient(fakeHttp().http);
    for (let drop = 0; drop < 30; drop += 1) await api.post('/pos/cash/drop', { amount: drop });
    const created = await api.post<JsonRecord>('/pos/orders', { items: [] });
    const local = created.ok ? (created.data.id as number) : 0;
    const waiting = await resolveLocalIds({ method: 'post', url: `/pos/orders/${local}/payment` });
    expect(waiting.waitsFor?.url).toBe('/pos/orders');
    const byBody = await resolveLocalIds({ method: 'post', url: '/pos/loyalty/earn', requestBody: { order_id: String(local) } });
    expect(byBody.waitsFor?.optimisticResponse.id).toBe(local);
    expect((await resolveLocalIds({ method: 'post', url: '/pos/orders/12/payment' })).waitsFor).toBeUndefined();
  });
});
