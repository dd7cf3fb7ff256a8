import { localDb } from './db';
import { UNREAD_WHEN_BARE } from './listPatching';
import { pruneRequestLog } from './requestLog';
import { snapshotMemory } from './snapshotMemory';

// This page's own writes are newer: it makes no bare lists of these roots, so a bare one it
// wrote was a real read, which the upkeep (running a moment after start-up) must not take away.
const PAGE_STARTED = Date.now();

/**
 * Start-up upkeep of the local database: the request log within its bounds, and the lists an
 * earlier version made up for roots that are only ever read with parameters (every sale grew
 * them, and no screen read them).
 */
export async function tidyStorage(startedAt = PAGE_STARTED): Promise<void> {
  await pruneRequestLog();
  const urls = [...UNREAD_WHEN_BARE];
  await localDb.apiSnapshots
    .where('url')
    .anyOf(urls)
    .filter((row) => row.method === 'get' && row.params === undefined && row.updatedAt < startedAt)
    .delete();
  snapshotMemory.forget({ urls });
}
