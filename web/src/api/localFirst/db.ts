import Dexie, { type DexieOptions, type EntityTable } from 'dexie';
import { localKeyOf } from './localKey';
import type { ApiIdLink, ApiMutation, ApiRequestLogEntry, ApiSnapshot } from './types';

export const LOCAL_DB_NAME = 'zorvu-pos';

export class LocalDatabase extends Dexie {
  apiSnapshots!: EntityTable<ApiSnapshot, 'key'>;
  apiMutations!: EntityTable<ApiMutation, 'id'>;
  apiRequestLog!: EntityTable<ApiRequestLogEntry, 'id'>;
  apiIdLinks!: EntityTable<ApiIdLink, 'key'>;

  constructor(name = LOCAL_DB_NAME, options?: DexieOptions) {
    super(name, options);
    this.version(2).stores({
      apiSnapshots: 'key, method, url, updatedAt',
      apiMutations: 'id, status, createdAt, url',
      apiRequestLog: 'id, method, url, status, createdAt',
    });
    // The local -> server id links of reconciled creates.
    this.version(3).stores({ apiIdLinks: 'key, createdAt' });
    // A queued create found by the local id it answered with, without reading every queued create.
    this.version(4)
      .stores({ apiMutations: 'id, status, createdAt, url, localKey' })
      .upgrade((tx) =>
        tx
          .table<ApiMutation, string>('apiMutations')
          .toCollection()
          .modify((row) => {
            const key = localKeyOf(row);
            if (key !== undefined) row.localKey = key;
          }),
      );
  }
}

/**
 * The page's local database, opened on first use. Its transactions are relaxed: they survive the
 * page or the browser ending, not a power cut, and cost a fraction of a flushed commit; the replay
 * bookkeeping, the remembered reads and the log go through it.
 */
export const localDb = new LocalDatabase(LOCAL_DB_NAME, { chromeTransactionDurability: 'relaxed' });

/** The same database with flushed commits, for the one write that must outlive a power cut: a queued write. */
export const durableDb = new LocalDatabase(LOCAL_DB_NAME, { chromeTransactionDurability: 'strict' });
