import { currentAccount } from './account';
import { localDb } from './db';
import { accountKey, withAccount } from './listPatching';
import { logEntry, type LogLine } from './requestLog';
import { copyParams, requestKey } from './requestKey';
import type { ApiSnapshot, JsonRecord } from './types';

/** The remembered answer for the current account; another account's is never served. */
function ownAnswer(snapshot: ApiSnapshot | undefined): ApiSnapshot | undefined {
  return snapshot && snapshot.account === currentAccount() ? snapshot : undefined;
}

export async function findSnapshot(key: string): Promise<ApiSnapshot | undefined> {
  return ownAnswer(await localDb.apiSnapshots.get(accountKey(currentAccount(), key)));
}

/** Remembers the body as the answer to the read of url with these parameters. */
export async function writeSnapshot(url: string, params: JsonRecord | undefined, responseBody: unknown, now = Date.now()) {
  const copy = copyParams(params);
  await localDb.apiSnapshots.put(
    withAccount({ key: requestKey(url, copy), method: 'get', url, ...(copy ? { params: copy } : {}), responseBody, updatedAt: now }, currentAccount()),
  );
}

/**
 * The remembered answer with its "cached" log line written in the same transaction: one commit
 * instead of two on the path of every offline read. Should the log fail, the answer still comes.
 */
export async function answerFromSnapshot(key: string, line: Omit<LogLine, 'status' | 'responseBody'>): Promise<ApiSnapshot | undefined> {
  try {
    return await localDb.transaction('rw', localDb.apiSnapshots, localDb.apiRequestLog, async () => {
      const snapshot = ownAnswer(await localDb.apiSnapshots.get(accountKey(currentAccount(), key)));
      if (snapshot) await localDb.apiRequestLog.put(logEntry({ ...line, responseBody: snapshot.responseBody, status: 'cached' }));
      return snapshot;
    });
  } catch (error) {
    console.warn('local-first: the request log failed', error);
    return findSnapshot(key);
  }
}
