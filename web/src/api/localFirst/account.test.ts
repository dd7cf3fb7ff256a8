import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { clearLocalDb, fakeHttp, ok, setOnline } from '@/test/fakeHttp';
import { setAccountSource } from './account';
import { localFirstClient } from './client';
import { localDb } from './db';
import { replayMutations } from './replay';

let signedIn: string | undefined;
beforeEach(async () => {
  await clearLocalDb();
  signedIn = 'A';
  setAccountSource(() => signedIn);
});
afterEach(() => setAccountSource(() => undefined));

describe('data of an account', () => {
  it("queued writes are sent only while their own account is signed in", async () => {
    setOnline(false);
    await localFirstClient(fakeHttp().http).post('/pos/cash/drop', { amount: 5 });
    expect((await localDb.apiMutations.toArray()).map((row) => row.account)).toEqual(['A']);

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
});
