import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { clearLocalDb, fakeHttp, ok, setOnline } from '@/test/fakeHttp';
import { ownsQueued, setAccountSource } from './account';
import { localFirstClient } from './client';
import { backgroundDone } from './background';
import { localDb } from './db';
import { replayMutations } from './replay';

// Accounts A and B are of business 1, C of business 2.
const BUSINESS: Record<string, string> = { A: '1', B: '1', C: '2' };
let signedIn: string | undefined;
beforeEach(async () => {
  await clearLocalDb();
  signedIn = 'A';
  setAccountSource(() => signedIn, () => (signedIn === undefined ? undefined : BUSINESS[signedIn]));
});
afterEach(() => setAccountSource(() => undefined));

describe('data of an account', () => {
  it('queued writes belong to the business: another of its accounts sends them, another business\'s never', async () => {
    setOnline(false);
    await localFirstClient(fakeHttp().http).post('/pos/cash/drop', { amount: 5 });
    expect((await localDb.apiMutations.toArray()).map((row) => [row.account, row.business])).toEqual([['A', '1']]);

    setOnline(true);
    const { http, calls } = fakeHttp(() => ok({}));
    for (const account of ['C', undefined]) {
      signedIn = account;
      await replayMutations(http);
    }
    expect(calls).toEqual([]);
    signedIn = 'B';
    await replayMutations(http);
    await replayMutations(http);
    expect(calls.map((call) => call.url)).toEqual(['/pos/cash/drop']);
    expect(await localDb.apiMutations.count()).toBe(0);
  });

  it('a write queued before its business was known waits for its own account', async () => {
    setAccountSource(() => signedIn);
    setOnline(false);
    await localFirstClient(fakeHttp().http).post('/pos/cash/drop', { amount: 5 });
    setAccountSource(() => signedIn, () => (signedIn === undefined ? undefined : BUSINESS[signedIn]));

    setOnline(true);
    signedIn = 'B';
    const { http, calls } = fakeHttp(() => ok({}));
    await replayMutations(http);
    signedIn = undefined;
    await replayMutations(http);
    expect(calls).toEqual([]);
    expect(await localDb.apiMutations.count()).toBe(1);

    signedIn = 'A';
    await replayMutations(http);
    expect(calls.map((call) => call.url)).toEqual(['/pos/cash/drop']);
  });

  it.each([
    [{ account: 'A', business: '1' }, 'A', true],
    [{ account: 'A', business: '1' }, 'B', true],
    [{ account: 'A', business: '1' }, 'C', false],
    [{ account: 'A', business: '1' }, undefined, false],
    [{ account: 'A' }, 'B', false],
    [{}, undefined, true],
  ] as const)('work owned by %j may be sent while %s is signed in: %s', (owner, account, expected) => {
    signedIn = account;
    expect(ownsQueued(owner)).toBe(expected);
  });

  it("remembered answers are served to their own account only, and patched only for it", async () => {
    setOnline(true);
    await localFirstClient(fakeHttp(() => ok({ orders: [{ id: 1, status: 'pending' }] })).http).get('/pos/orders');
    setOnline(false);
    signedIn = 'B';
    const offline = localFirstClient(fakeHttp().http);
    expect(await offline.get('/pos/menu-items')).toMatchObject({ ok: false });
    expect(await offline.get('/pos/orders')).toMatchObject({ ok: false, error: { message: 'Offline and no local copy exists yet.' } });
    await offline.post('/pos/orders/1/void', {});

    signedIn = 'A';
    expect(await offline.get('/pos/orders')).toEqual({ ok: true, data: { orders: [{ id: 1, status: 'pending' }] } });
  });

  it('a read made before its account was known is that token\'s: served to its account, never to the next token\'s', async () => {
    const setToken = (token: string) => {
      document.cookie = `token=${token}; path=/`;
    };
    setToken('owner.token.sig');
    signedIn = undefined;
    setOnline(true);
    await localFirstClient(fakeHttp(() => ok({ orders: [{ id: 1, number: 'A-0001' }] })).http).get('/pos/orders');
    await backgroundDone();
    setOnline(false);
    const offline = localFirstClient(fakeHttp().http);

    // Another token signs in, its account not known yet (the back office cannot be reached).
    setToken('member.token.sig');
    expect(await offline.get('/pos/orders')).toMatchObject({ ok: false, error: { message: 'Offline and no local copy exists yet.' } });
    signedIn = 'C';
    expect(await offline.get('/pos/orders')).toMatchObject({ ok: false });

    setToken('owner.token.sig');
    signedIn = 'A';
    expect(await offline.get('/pos/orders')).toEqual({ ok: true, data: { orders: [{ id: 1, number: 'A-0001' }] } });
    document.cookie = 'token=; Max-Age=0; path=/';
  });

  it.each([
    ['made offline', false],
    ['answered online', true],
  ])('a sale %s once the account is known is in the lists read before it was known', async (_, online) => {
    document.cookie = 'token=owner.token.sig; path=/';
    signedIn = undefined;
    setOnline(true);
    await localFirstClient(fakeHttp(() => ok({ orders: [{ id: 1, number: 'A-0001', status: 'paid' }] })).http).get('/pos/orders', { params: { page: 1 } });
    await backgroundDone();

    signedIn = 'A';
    setOnline(online);
    const sale = { items: [{ menu_item_id: 1, name: 'Espresso', quantity: 2, unit_price: 2.8 }] };
    await localFirstClient(fakeHttp(() => ok({ id: 2, number: 'A-0002', status: 'pending' })).http).post('/pos/orders', sale);
    await backgroundDone();

    setOnline(false);
    const listed = await localFirstClient(fakeHttp().http).get<{ orders: Array<{ id: unknown }> }>('/pos/orders', { params: { page: 1 } });
    expect(listed.ok && listed.data.orders).toHaveLength(2);
    expect(listed.ok && listed.data.orders[1]).toMatchObject({ id: 1, number: 'A-0001' });
    if (online) expect(listed.ok && listed.data.orders[0]).toMatchObject({ id: 2, number: 'A-0002' });
    document.cookie = 'token=; Max-Age=0; path=/';
  });
});
