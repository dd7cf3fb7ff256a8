import { currentAccount } from './account';
import { inBackground } from './background';
import { bestEffort } from './bestEffort';
import { localDb } from './db';
import { accountKey, withAccount } from './listPatching';
import { logEntry, logRequest, type LogLine } from './requestLog';
import { snapshotMemory } from './snapshotMemory';
import { copyParams, requestKey } from './requestKey';
import type { ApiSnapshot, JsonRecord } from './types';

/** The remembered answer for the current account; another account's is never served. */
function ownAnswer(snapshot: ApiSnapshot | undefined): ApiSnapshot | undefined {
  return snapshot && snapshot.account === currentAccount() ? snapshot : undefined;
}

/** The stored row of the key, from memory when it was read lately, else from the database. */
async function storedRow(stored: string, read: () => Promise<ApiSnapshot | undefined>): Promise<ApiSnapshot | undefined> {
  const recalled = snapshotMemory.recall(stored);
  if (recalled) return recalled;
  const mark = snapshotMemory.mark();
  const row = await read();
  snapshotMemory.remember(stored, row, mark);
  return row;
}

export async function findSnapshot(key: string): Promise<ApiSnapshot | undefined> {
  const stored = accountKey(currentAccount(), key);
  return ownAnswer(await storedRow(stored, () => localDb.apiSnapshots.get(stored)));
}

/** Remembers the body as the answer to the read of url with these parameters, for the account it was given to. */
export async function writeSnapshot(url: string, params: JsonRecord | undefined, responseBody: unknown, account = currentAccount(), now = Date.now()) {
  const copy = copyParams(params);
  const row = withAccount({ key: requestKey(url, copy), method: 'get', url, ...(copy ? { params: copy } : {}), responseBody, updatedAt: now }, account);
  snapshotMemory.forget({ keys: [row.key] });
  try {
    await localDb.apiSnapshots.put(row);
  } finally {
    snapshotMemory.forget({ keys: [row.key] });
  }
}

/**
 * The remembered answer with its "cached" log line written in the same transaction: one commit
 * instead of two on the path of every offline read. Should the log fail, the answer still comes.
 */
export async function answerFromSnapshot(key: string, line: Omit<LogLine, 'status' | 'responseBody'>): Promise<ApiSnapshot | undefined> {
  // Kept in memory: the answer comes at once and its log line follows in a later task.
  const recalled = ownAnswer(snapshotMemory.recall(accountKey(currentAccount(), key)));
  if (recalled) {
    inBackground(new Promise((done) => setTimeout(done, 0)).then(() => bestEffort('the request log', () => logRequest({ ...line, responseBody: recalled.responseBody, status: 'cached' }))));
    return recalled;
  }
  const stored = accountKey(currentAccount(), key);
  const mark = snapshotMemory.mark();
  try {
    return await localDb.transaction('rw', localDb.apiSnapshots, localDb.apiRequestLog, async () => {
      const row = await localDb.apiSnapshots.get(stored);
      snapshotMemory.remember(stored, row, mark);
      const snapshot = ownAnswer(row);
      if (snapshot) await localDb.apiRequestLog.put(logEntry({ ...line, responseBody: snapshot.responseBody, status: 'cached' }));
      return snapshot;
    });
  } catch (error) {
    console.warn('local-first: the request log failed', error);
    return findSnapshot(key);
  }
}
