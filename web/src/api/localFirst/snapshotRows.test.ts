import Dexie from 'dexie';
import { afterEach, describe, expect, it } from 'vitest';
import { LOCAL_DB_NAME, localDb } from './db';
import { snapshotRows } from './snapshotRows';
import type { ApiSnapshot } from './types';

const row = (key: string): ApiSnapshot => ({ key, method: 'get', url: '/pos/menu-items', responseBody: { items: [{ id: 1 }] }, updatedAt: 1, account: 'A' });

/** The database as it stands, looked at without upgrading it. */
async function standing(): Promise<{ version: number; stores: string[] }> {
  const db = await new Promise<IDBDatabase>((resolve, reject) => {
    const opening = indexedDB.open(LOCAL_DB_NAME);
    opening.onsuccess = () => resolve(opening.result);
    opening.onerror = () => reject(opening.error);
  });
  const found = { version: db.version, stores: [...db.objectStoreNames].sort() };
  db.close();
  return found;
}

const THIS_VERSION = { version: Math.round(localDb.verno * 10), stores: ['apiIdLinks', 'apiMutations', 'apiRequestLog', 'apiSnapshots'] };

/** As after a restart: the database on disk, the library's connection not open yet. */
const restart = () => localDb.close({ disableAutoOpen: false });

afterEach(async () => {
  await localDb.delete({ disableAutoOpen: false });
});

describe('the stored rows of remembered reads', () => {
  it('are read after a restart before the library opens its connection, in the order asked, a missing one undefined', async () => {
    await localDb.apiSnapshots.bulkPut([row('a'), row('b')]);
    restart();
    expect(await snapshotRows(['b', 'missing', 'a'])).toEqual([row('b'), undefined, row('a')]);
    expect(localDb.isOpen()).toBe(false);
    // The library opens as before for what comes next.
    expect(await localDb.apiSnapshots.get('a')).toEqual(row('a'));
  });

  it('are read through the library, which creates or upgrades the database, when it is not this version', async () => {
    const cases: Array<[string, () => Promise<void>, ApiSnapshot | undefined]> = [
      ['no database yet', async () => {}, undefined],
      [
        'a database of an earlier version',
        async () => {
          const earlier = new Dexie(LOCAL_DB_NAME);
          earlier.version(2).stores({ apiSnapshots: 'key, method, url, updatedAt', apiMutations: 'id, status, createdAt, url', apiRequestLog: 'id, method, url, status, createdAt' });
          await earlier.table('apiSnapshots').put(row('a'));
          earlier.close();
        },
        row('a'),
      ],
    ];
    for (const [what, given, found] of cases) {
      await localDb.delete({ disableAutoOpen: false });
      await given();
      restart();
      expect(await snapshotRows(['a']), what).toEqual([found]);
      expect(await standing(), what).toEqual(THIS_VERSION);
    }
  });
});
