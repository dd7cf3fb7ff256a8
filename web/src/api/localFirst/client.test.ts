import { liveQuery } from 'dexie';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clearLocalDb, fakeHttp, ok, refused, setOnline, settle, timedOut, unreachable } from '@/test/fakeHttp';
import { backgroundDone } from './background';
import { localFirstClient } from './client';
import { durableDb, localDb } from './db';
import { QUEUED_EVENT } from './mutationQueue';
import { REDACTED, redact } from './requestLog';
import { requestKey } from './requestKey';
import type { ApiResult } from './types';
import { eventually } from '@/test/eventually';

beforeEach(clearLocalDb);

// Written after the answer: the log is read once the call's bookkeeping is done.
const log = async () => {
  await backgroundDone();
  return localDb.apiRequestLog.orderBy('createdAt').toArray();
};
const queue = () => localDb.apiMutations.toArray();

describe('reads', () => {
  it('remembers an online answer and returns it offline, however old', async () => {
    setOnline(true);
    const { http, calls } = fakeHttp(() => ok({ tables: [{ id: 1 }] }));
    const api = localFirstClient(http);
    expect(await api.get('/pos/tables')).toEqual(ok({ tables: [{ id: 1 }] }));
    setOnline(false);
    expect(await api.get('/pos/tables')).toEqual(ok({ tables: [{ id: 1 }] }));
    expect(calls).toHaveLength(1);
    expect((await log()).map((line) => line.status)).toEqual(['ok', 'cached']);
  });

  it('still answers from the copy when the log cannot be written', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await localDb.apiSnapshots.put({ key: requestKey('/pos/tables'), method: 'get', url: '/pos/tables', responseBody: { tables: [] }, updatedAt: 1 });
    vi.spyOn(localDb.apiRequestLog, 'put').mockRejectedValue(new Error('QuotaExceededError'));
    setOnline(false);
    expect(await localFirstClient(fakeHttp().http).get('/pos/tables')).toEqual(ok({ tables: [] }));
  });

  it('fails offline without a copy and logs nothing', async () => {
    setOnline(false);
    const { http, calls } = fakeHttp();
    const result = await localFirstClient(http).get('/pos/kds/orders', { params: { station: 'all' } });
    expect(result).toEqual({ ok: false, error: { status: 0, code: 'NETWORK_ERROR', message: 'Offline and no local copy exists yet.' } });
    expect(calls).toHaveLength(0);
    expect(await log()).toEqual([]);
  });

  it.each([
    ['a network failure with a copy', unreachable(), true, 'cached', true],
    ['a time-out with a copy', timedOut(), true, 'cached', true],
    ['a network failure without a copy', unreachable(), false, 'failed', false],
    ['a 500 with a copy', refused(500, 'SERVER_ERROR', 'boom'), true, 'failed', false],
  ])('online, %s → %s', async (_, failure, hasCopy, outcome, answered) => {
    setOnline(true);
    const params = { page: 1 };
    if (hasCopy) {
      await localDb.apiSnapshots.put({ key: requestKey('/pos/orders', params), method: 'get', url: '/pos/orders', params, responseBody: { orders: [] }, updatedAt: 1 });
    }
    const result = await localFirstClient(fakeHttp(() => failure).http).get('/pos/orders', { params });
    expect(result.ok).toBe(answered);
    expect((await log()).map((line) => line.status)).toEqual([outcome]);
  });

  it('treats a thrown failure of the client as network-like', async () => {
    setOnline(true);
    await localDb.apiSnapshots.put({ key: requestKey('/pos/combos'), method: 'get', url: '/pos/combos', responseBody: { combos: [1] }, updatedAt: 1 });
    const result = await localFirstClient(fakeHttp(() => { throw new Error('socket hang up'); }).http).get('/pos/combos');
    expect(result).toEqual(ok({ combos: [1] }));
  });
});

describe('writes: online state × outcome × queueable', () => {
  type Case = [string, boolean, () => ApiResult<unknown>, string, 'answered' | 'queued' | 'refused' | 'needs connection', string[]];
  const cases: Case[] = [
    ['/pos/orders', true, () => ok({ id: 1 }), 'ok', 'answered', ['ok']],
    ['/pos/orders', true, unreachable, 'network', 'queued', ['queued']],
    ['/pos/orders', true, timedOut, 'time-out', 'queued', ['queued']],
    ['/pos/orders', true, () => refused(422, 'VALIDATION', 'Table is closed'), '422', 'refused', ['failed']],
    ['/pos/orders', true, () => refused(409, 'CONFLICT', 'Conflict'), '409', 'refused', ['failed']],
    ['/pos/orders', true, () => refused(500, 'SERVER_ERROR', 'Down'), '500', 'refused', ['failed']],
    ['/pos/orders', false, () => ok({}), 'offline', 'queued', ['queued']],
    ['/pos/users', false, () => ok({}), 'offline', 'queued', ['queued']],
    ['/pos/users/verify-pin', true, () => ok({ id: 1 }), 'ok', 'answered', ['ok']],
    ['/pos/users/verify-pin', true, unreachable, 'network', 'refused', ['failed']],
    ['/pos/users/verify-pin', false, () => ok({}), 'offline', 'needs connection', []],
    ['/pos/users/set-pin', false, () => ok({}), 'offline', 'needs connection', []],
    ['/pos/manager/verify', false, () => ok({}), 'offline', 'needs connection', []],
    ['/pos/access/assign', false, () => ok({}), 'offline', 'needs connection', []],
    ['/pos/terminals/heartbeat', false, () => ok({}), 'offline', 'needs connection', []],
  ];

  it.each(cases)('POST %s online=%s %s → %s', async (url, online, answer, _, expected, outcomes) => {
    setOnline(online);
    const { http, calls } = fakeHttp((call) => (call.url === url ? answer() : ok({})));
    const queued = vi.fn();
    window.addEventListener(QUEUED_EVENT, queued);
    const result = await localFirstClient(http).post(url, { pin: '1234', amount: 5 });
    window.removeEventListener(QUEUED_EVENT, queued);

    const rows = await queue();
    expect(rows).toHaveLength(expected === 'queued' ? 1 : 0);
    expect(queued).toHaveBeenCalledTimes(expected === 'queued' ? 1 : 0);
    expect(calls.filter((call) => call.url === url)).toHaveLength(online ? 1 : 0);
    expect((await log()).map((line) => line.status)).toEqual(outcomes);
    if (expected === 'answered') expect(result.ok).toBe(true);
    if (expected === 'queued') {
      expect(result).toMatchObject({ ok: true, data: { offline: true, pendingSync: true, amount: 5 } });
      expect(rows[0]).toMatchObject({ method: 'post', url, status: 'pending', retries: 0, requestBody: { pin: '1234', amount: 5 } });
      expect(rows[0]?.lastError).toBe(online ? answer().ok === false && (answer() as { error: { message: string } }).error.message : undefined);
      expect(rows[0]?.optimisticResponse).toEqual((result as { data: unknown }).data);
    }
    if (expected === 'refused') expect(result).toEqual(answer());
    if (expected === 'needs connection') {
      expect(result).toEqual({ ok: false, error: { status: 0, code: 'NETWORK_ERROR', message: 'This action needs a connection.' } });
    }
  });

  it('sends delete without a body and query parameters as config', async () => {
    setOnline(true);
    const { http, calls } = fakeHttp();
    await localFirstClient(http).delete('/pos/floors/3', { params: { force: true } });
    expect(calls[0]).toEqual({ method: 'delete', url: '/pos/floors/3', config: { params: { force: true } } });
  });
});

describe('after the server accepted a write', () => {
  it('never queues it when the request log fails', async () => {
    setOnline(true);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(localDb.apiRequestLog, 'put').mockRejectedValue(new Error('QuotaExceededError'));
    const { http, calls } = fakeHttp(() => ok({ id: 501, number: 'A-501' }));
    const result = await localFirstClient(http).post('/pos/orders', { items: [] });
    await settle();
    expect(result).toEqual(ok({ id: 501, number: 'A-501' }));
    expect(await queue()).toEqual([]);
    expect(calls.filter((call) => call.method === 'post')).toHaveLength(1);
  });

  it('never queues it when patching the lists fails', async () => {
    setOnline(true);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    vi.spyOn(localDb.apiSnapshots, 'put').mockRejectedValue(new Error('disk I/O'));
    const result = await localFirstClient(fakeHttp(() => ok({ id: 502 })).http).post('/pos/orders', { items: [] });
    expect(result).toEqual(ok({ id: 502 }));
    expect(await queue()).toEqual([]);
  });

  it('answers with a failed result, not an exception, when the database fails', async () => {
    setOnline(false);
    vi.spyOn(durableDb.apiMutations, 'add').mockRejectedValue(new Error('blocked'));
    const result = await localFirstClient(fakeHttp().http).post('/pos/orders', {});
    expect(result).toMatchObject({ ok: false, error: { status: 0, code: 'UNKNOWN', message: 'blocked' } });
  });
});

describe('the request log', () => {
  it('stores PINs, passwords and tokens redacted, the queue keeps what it must send', async () => {
    setOnline(true);
    const { http } = fakeHttp((call) => (call.url === '/pos/users' ? unreachable() : ok({ id: 3, token: 'a.b.c', name: 'Ann' })));
    const api = localFirstClient(http);
    await api.post('/pos/users/verify-pin', { location_id: 1, user_id: 3, pin: '4321' });
    await api.patch('/pos/users/update', { id: 3, pin: '9999', nested: { managerPin: '1111', password: 'pw', access_token: 't' } });
    await api.post('/pos/users', { name: 'Bo', pin: '2468' });

    const lines = await log();
    // Only the bodies: ids and times are made from the clock and may hold any digits.
    const text = JSON.stringify(lines.map((line) => [line.params, line.requestBody, line.responseBody]));
    for (const secret of ['4321', '9999', '1111', '"pw"', 'a.b.c', '2468', '"t"']) expect(text).not.toContain(secret);
    expect(lines[0]).toMatchObject({ requestBody: { location_id: 1, user_id: 3, pin: REDACTED }, responseBody: { id: 3, token: REDACTED, name: 'Ann' } });
    expect(lines[1]?.requestBody).toEqual({ id: 3, pin: REDACTED, nested: { managerPin: REDACTED, password: REDACTED, access_token: REDACTED } });
    expect((await queue())[0]?.requestBody).toEqual({ name: 'Bo', pin: '2468' });
  });

  it('keeps the order of lines written in the same millisecond', async () => {
    setOnline(true);
    vi.spyOn(Date, 'now').mockReturnValue(1_700_000_000_000);
    const api = localFirstClient(fakeHttp(() => ok({})).http);
    const urls = ['/pos/a', '/pos/b', '/pos/c', '/pos/d', '/pos/e', '/pos/f'];
    for (const url of urls) await api.get(url);
    await backgroundDone();
    expect((await log()).map((line) => line.url)).toEqual(urls);
  });

  it('writes JSON copies: undefined members disappear and dates become texts', async () => {
    setOnline(true);
    const { http, calls } = fakeHttp(() => ok({}));
    await localFirstClient(http).put('/pos/settings', { theme: undefined, at: new Date(Date.UTC(2026, 0, 2)) }, { params: { skip: undefined } });
    const [line] = await log();
    expect(line?.requestBody).toEqual({ at: '2026-01-02T00:00:00.000Z' });
    expect(line).not.toHaveProperty('params');
    expect(line?.createdAt).toBe(line?.updatedAt);
    expect(line?.id).toMatch(/^req_\d+_[0-9a-z]{6}$/);
    expect(calls[0]?.body).toHaveProperty('at');
  });
});

describe('the pending-sync count', () => {
  it('a live query of the queue sees a write queued through the durable connection', async () => {
    setOnline(false);
    const counts: number[] = [];
    const live = liveQuery(() => localDb.apiMutations.where('status').anyOf('pending', 'syncing', 'failed').count()).subscribe((count) => counts.push(count));
    await eventually(() => expect(counts).toContain(0));
    await localFirstClient(fakeHttp().http).post('/pos/orders', { items: [] });
    await eventually(() => expect(counts.at(-1)).toBe(1));
    live.unsubscribe();
  });
});

describe('redact', () => {
  it.each([
    [{ a: 1, b: [1, { c: 'x' }] }, { a: 1, b: [1, { c: 'x' }] }],
    [{ a: 1, pin: '1', b: [{ password: 'p', keep: 2 }] }, { a: 1, pin: REDACTED, b: [{ password: REDACTED, keep: 2 }] }],
    [{ a: undefined, b: 2, at: new Date(0) }, { b: 2, at: '1970-01-01T00:00:00.000Z' }],
    [[undefined, 1], [null, 1]],
  ])('%j', (input, expected) => {
    expect(redact(input)).toEqual(expected);
  });

  it('shares clean parts and never changes its input', () => {
    const clean = { items: [{ id: 1, name: 'Tea' }] };
    expect(redact(clean)).toBe(clean);
    const mixed = { items: clean.items, user: { pin: '1234' } };
    const result = redact(mixed) as typeof mixed;
    expect(result.items).toBe(clean.items);
    expect(mixed.user.pin).toBe('1234');
  });
});
