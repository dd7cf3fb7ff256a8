import Dexie, { type EntityTable } from 'dexie';
import type { ApiMutation, ApiRequestLogEntry, ApiSnapshot } from './types';

export const LOCAL_DB_NAME = 'zorvu-pos';

export class LocalDatabase extends Dexie {
  apiSnapshots!: EntityTable<ApiSnapshot, 'key'>;
  apiMutations!: EntityTable<ApiMutation, 'id'>;
  apiRequestLog!: EntityTable<ApiRequestLogEntry, 'id'>;

  constructor(name = LOCAL_DB_NAME) {
    super(name);
    this.version(2).stores({
      apiSnapshots: 'key, method, url, updatedAt',
      apiMutations: 'id, status, createdAt, url',
      apiRequestLog: 'id, method, url, status, createdAt',
    });
  }
}

/** The page's one local database; opened on first use. */
export const localDb = new LocalDatabase();
