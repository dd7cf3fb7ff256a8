import { durableDb } from './localFirst/db';
import { SYNC_EVENT } from './localFirst/events';
import { identityOf } from './localFirst/identity';
import { createRootOf, namedIds } from './localFirst/localIds';
import { logRequest } from './localFirst/requestLog';
import type { ApiMutation } from './localFirst/types';

// The operator's way out for a queued write that is stuck: send it again, or (a manager's
// decision) discard it. Both are kept in the request log.

function askForPass(): void {
  if (typeof window !== 'undefined') window.dispatchEvent(new CustomEvent(SYNC_EVENT));
}

/** The rows that name the local id a create made: they cannot be sent without it. */
function dependants(create: ApiMutation, rows: ApiMutation[]): ApiMutation[] {
  const root = createRootOf(create);
  const localId = identityOf(create.optimisticResponse);
  if (!root || localId === undefined) return [];
  return rows.filter((row) => row.id !== create.id && namedIds(row).some((named) => named.root === root && named.id === String(localId)));
}

/**
 * A refused or uncertain row goes back to pending, and a pass is asked for at once; with a
 * create, the rows that failed with it (they name its local id) go back too.
 */
export async function sendWriteAgain(id: string): Promise<void> {
  await durableDb.transaction('rw', durableDb.apiMutations, async () => {
    const row = await durableDb.apiMutations.get(id);
    if (!row || row.status === 'syncing') return;
    const failedWithIt = dependants(row, await durableDb.apiMutations.where('status').equals('failed').toArray());
    const now = Date.now();
    await durableDb.apiMutations.bulkPut([row, ...failedWithIt].map((each) => ({ ...each, status: 'pending' as const, updatedAt: now })));
  });
  askForPass();
}

/**
 * Drops the row, and with a create the rows that name its local id; each is logged as discarded
 * with who decided it. Answers how many rows went.
 */
export async function discardWrite(id: string, by: string): Promise<number> {
  const gone = await durableDb.transaction('rw', durableDb.apiMutations, async () => {
    const row = await durableDb.apiMutations.get(id);
    if (!row || row.status === 'syncing') return [];
    const rows = [row, ...dependants(row, await durableDb.apiMutations.toArray())];
    await durableDb.apiMutations.bulkDelete(rows.map((each) => each.id));
    return rows;
  });
  for (const row of gone) {
    await logRequest({
      method: row.method,
      url: row.url,
      params: row.params,
      requestBody: row.requestBody,
      status: 'discarded',
      error: `Discarded by ${by}${row.lastError ? ` after: ${row.lastError}` : ''}`,
    }).catch(() => undefined);
  }
  return gone.length;
}

/** Logs a queued cash sale of the stores' queue discarded by a manager. */
export function logDiscardedSale(requestBody: unknown, reason: string | undefined, by: string): Promise<void> {
  return logRequest({
    method: 'post',
    url: '/pos/orders',
    requestBody,
    status: 'discarded',
    error: `Discarded by ${by}${reason ? ` after: ${reason}` : ''}`,
  });
}
