import { localDb } from './db';
import type { ApiSnapshot } from './types';

const STORE = 'apiSnapshots';

function requested<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error ?? new Error('IndexedDB request failed'));
  });
}

/**
 * A connection of its own to the database as it stands, or undefined when it is not this
 * version's (missing, older, newer): only the library may create or upgrade it. Opened without a
 * version, a missing database would be created empty; its creation is undone.
 */
function openAsIs(): Promise<IDBDatabase | undefined> {
  return new Promise((resolve) => {
    let opening: IDBOpenDBRequest;
    try {
      opening = indexedDB.open(localDb.name);
    } catch {
      resolve(undefined);
      return;
    }
    opening.onupgradeneeded = () => opening.transaction?.abort();
    opening.onerror = (event) => {
      event.preventDefault();
      resolve(undefined);
    };
    opening.onsuccess = () => {
      const db = opening.result;
      if (db.version === Math.round(localDb.verno * 10) && db.objectStoreNames.contains(STORE)) {
        // Never holds up another page's upgrade.
        db.onversionchange = () => db.close();
        resolve(db);
      } else {
        db.close();
        resolve(undefined);
      }
    };
  });
}

async function nativeRows(keys: string[]): Promise<Array<ApiSnapshot | undefined> | undefined> {
  const db = await openAsIs();
  if (!db) return undefined;
  try {
    const store = db.transaction(STORE, 'readonly').objectStore(STORE);
    return await Promise.all(keys.map((key) => requested(store.get(key) as IDBRequest<ApiSnapshot | undefined>)));
  } catch {
    return undefined;
  } finally {
    db.close();
  }
}

/**
 * The stored rows of these keys. Before the library has its connection open (the first read
 * after start-up), they are read on a plain connection: the library's open checks the whole
 * schema and its first transaction runs code not run yet, which would double the cost of that
 * read; its connection opens afterwards, for the writes. Anything but a database of this
 * version, or any failure, is left to the library, as every other read is.
 */
export async function snapshotRows(keys: string[]): Promise<Array<ApiSnapshot | undefined>> {
  if (!localDb.isOpen() && typeof indexedDB !== 'undefined') {
    const rows = await nativeRows(keys);
    if (rows) return rows;
  }
  return localDb.apiSnapshots.bulkGet(keys);
}
