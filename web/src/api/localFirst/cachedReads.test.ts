import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearLocalDb, fakeHttp, ok, setOnline } from '@/test/fakeHttp';
import { setAccountSource } from './account';
import { localFirstClient } from './client';
import { LOCAL_DB_NAME, LocalDatabase, localDb } from './db';
import { accountKey } from './listPatching';
import { requestKey } from './requestKey';
import { snapshotMemory } from './snapshotMemory';
import { backgroundDone } from './background';
import type { JsonRecord } from './types';

let signedIn: string | undefined;
beforeEach(async () => {
  await clearLocalDb();
  signedIn = 'A';
  setAccountSource(() => signedIn);
});
afterEach(() => setAccountSource(() => undefined));

const MENU = { items: [{ id: 1, name: 'Tea', price: 2 }] };

/** The menu answered online once (its copy written), then read offline twice, so that memory holds it. */
async function menuInMemory() {
  setOnline(true);
  await localFirstClient(fakeHttp(() => ok(MENU)).http).get('/pos/menu-items');
  await backgroundDone();
  setOnline(false);
  const offline = localFirstClient(fakeHttp().http);
  for (let read = 0; read < 2; read += 1) expect(await offline.get('/pos/menu-items')).toEqual({ ok: true, data: MENU });
  return offline;
}

/** Spies on every read of the remembered reads from the database. */
const databaseReads = () => [vi.spyOn(localDb.apiSnapshots, 'get'), vi.spyOn(localDb.apiSnapshots, 'bulkGet')];

describe('remembered answers kept in memory', () => {
  it('answer a repeated offline read without the database, as a copy of their own', async () => {
    const offline = await menuInMemory();
    const reads = databaseReads();
    const first = await offline.get<typeof MENU>('/pos/menu-items');
    if (first.ok) first.data.items[0]!.name = 'changed by a screen';
    expect(await offline.get('/pos/menu-items')).toEqual({ ok: true, data: MENU });
    for (const read of reads) expect(read).not.toHaveBeenCalled();
  });

  it('keep a row from its second read from the database on, and again at its next read once a write forgot it', async () => {
    setOnline(true);
    await localFirstClient(fakeHttp(() => ok(MENU)).http).get('/pos/menu-items');
    await backgroundDone();
    setOnline(false);
    const offline = localFirstClient(fakeHttp().http);
    const [, bulkGet] = databaseReads();
    const readsFor = async (times: number) => {
      bulkGet!.mockClear();
      for (let read = 0; read < times; read += 1) expect(await offline.get('/pos/menu-items')).toEqual({ ok: true, data: MENU });
      return bulkGet!.mock.calls.length;
    };
    // Read once, not kept; read again, kept.
    expect(await readsFor(3)).toBe(2);
    snapshotMemory.forget({ urls: ['/pos/menu-items'] });
    expect(await readsFor(3)).toBe(1);
  });

  it.each([
    ['a queued create', (api: ReturnType<typeof localFirstClient>) => api.post('/pos/menu-items', { id: 2, name: 'Scone', price: 3 })],
    ['a queued change of an entry', (api: ReturnType<typeof localFirstClient>) => api.patch('/pos/menu-items/1', { name: 'Green Tea' })],
  ])('are not served stale after %s', async (_, write) => {
    const offline = await menuInMemory();
    await write(offline);
    const after = await offline.get<{ items: JsonRecord[] }>('/pos/menu-items');
    expect(after.ok && after.data.items).not.toEqual(MENU.items);
    expect(after.ok && after.data.items).toEqual(expect.arrayContaining([expect.objectContaining({ id: expect.anything() })]));
    expect(after.ok && after.data).toEqual((await localDb.apiSnapshots.get(accountKey('A', requestKey('/pos/menu-items'))))?.responseBody);
  });

  it('are not served stale after a newer online answer', async () => {
    await menuInMemory();
    setOnline(true);
    await localFirstClient(fakeHttp(() => ok({ items: [] })).http).get('/pos/menu-items');
    await backgroundDone();
    setOnline(false);
    expect(await localFirstClient(fakeHttp().http).get('/pos/menu-items')).toEqual({ ok: true, data: { items: [] } });
  });

  it("are never another account's", async () => {
    const offline = await menuInMemory();
    signedIn = 'B';
    expect(await offline.get('/pos/menu-items')).toMatchObject({ ok: false, error: { message: 'Offline and no local copy exists yet.' } });
    signedIn = undefined;
    expect(await offline.get('/pos/menu-items')).toMatchObject({ ok: false });
    signedIn = 'A';
    expect(await offline.get('/pos/menu-items')).toEqual({ ok: true, data: MENU });
  });

  it("are forgotten when another page of the terminal writes the remembered reads", async () => {
    const offline = await menuInMemory();
    const otherPage = new LocalDatabase(LOCAL_DB_NAME);
    const key = accountKey('A', requestKey('/pos/menu-items'));
    const row = await otherPage.apiSnapshots.get(key);
    await otherPage.apiSnapshots.put({ ...row!, responseBody: { items: [] } });
    await vi.waitFor(async () => expect(await offline.get('/pos/menu-items')).toEqual({ ok: true, data: { items: [] } }));
    otherPage.close();
  });

  it('keep no row read while a write to it was under way', () => {
    const row = { key: 'k', method: 'get' as const, url: '/pos/tables', responseBody: { tables: [] }, updatedAt: 1 };
    const cases: Array<[string, (mark: number) => void, boolean]> = [
      ['nothing written meanwhile', () => {}, true],
      ['its key written meanwhile', () => snapshotMemory.forget({ keys: ['k'] }), false],
      ['its url patched meanwhile', () => snapshotMemory.forget({ urls: ['/pos/tables'] }), false],
      ['another url patched meanwhile', () => snapshotMemory.forget({ urls: ['/pos/orders'] }), false],
    ];
    for (const [, meanwhile, kept] of cases) {
      snapshotMemory.forgetAll();
      // Read once before: a row is kept from its second read on.
      snapshotMemory.remember('k', row, snapshotMemory.mark());
      const mark = snapshotMemory.mark();
      meanwhile(mark);
      snapshotMemory.remember('k', row, mark);
      expect(snapshotMemory.recall('k') !== undefined).toBe(kept);
    }
  });

  it('answer the first offline read after a restart without waiting for its log line', async () => {
    setOnline(true);
    await localFirstClient(fakeHttp(() => ok(MENU)).http).get('/pos/menu-items');
    await backgroundDone();
    // A restart: nothing in memory, the library's connection not open.
    snapshotMemory.forgetAll();
    localDb.close({ disableAutoOpen: false });
    setOnline(false);
    let release: () => void = () => {};
    const held = new Promise<void>((resolve) => {
      release = resolve;
    });
    const put = localDb.apiRequestLog.put.bind(localDb.apiRequestLog);
    vi.spyOn(localDb.apiRequestLog, 'put').mockImplementation(((...args: Parameters<typeof put>) => held.then(() => put(...args))) as never);

    expect(await localFirstClient(fakeHttp().http).get('/pos/menu-items')).toEqual({ ok: true, data: MENU });
    release();
    await backgroundDone();
    expect((await localDb.apiRequestLog.toArray()).map((row) => [row.url, row.status])).toContainEqual(['/pos/menu-items', 'cached']);
  });
});
