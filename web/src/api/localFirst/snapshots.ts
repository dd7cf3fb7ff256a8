import { currentAccount, readOwner, tokenOwner } from './account';
import { inBackground } from './background';
import { bestEffort } from './bestEffort';
import { localDb } from './db';
import { accountKey, withAccount } from './listPatching';
import { logRequest, type LogLine } from './requestLog';
import { snapshotMemory } from './snapshotMemory';
import { snapshotRows } from './snapshotRows';
import { copyParams, requestKey } from './requestKey';
import type { ApiSnapshot, JsonRecord } from './types';

/** Who may be served now: the owner, and the token whose copies are the account's (the account being known). */
interface Owner {
  owner: string | undefined;
  token: string | undefined;
}

function ownerNow(): Owner {
  // The token is read once: each reading of the cookie costs a call into the browser.
  const token = tokenOwner();
  const account = currentAccount();
  return { owner: account ?? token, token: account === undefined ? undefined : token };
}

/**
 * The stored keys of the read for the current owner, first the account's, then (the account
 * being known) the copy made under its token before it was: the same token is the same account.
 */
function ownKeys(key: string, { owner, token }: Owner = ownerNow()): string[] {
  const keys = [accountKey(owner, key)];
  if (token !== undefined) keys.push(accountKey(token, key));
  return keys;
}

/** The remembered answer for the current owner; another account's is never served. */
function ownAnswer(snapshot: ApiSnapshot | undefined, { owner, token }: Owner = ownerNow()): ApiSnapshot | undefined {
  if (!snapshot) return undefined;
  return snapshot.account === owner || (token !== undefined && snapshot.account === token) ? snapshot : undefined;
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
  for (const stored of ownKeys(key)) {
    const found = ownAnswer(await storedRow(stored, () => localDb.apiSnapshots.get(stored)));
    if (found) return found;
  }
  return undefined;
}

/** Remembers the body as the answer to the read of url with these parameters, for the account it was given to. */
export async function writeSnapshot(url: string, params: JsonRecord | undefined, responseBody: unknown, account = readOwner(), now = Date.now()) {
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
 * The remembered answer; its "cached" log line follows in a later task, so that an offline read
 * (the first after a restart among them) waits for no write.
 */
export async function answerFromSnapshot(key: string, line: Omit<LogLine, 'status' | 'responseBody'>): Promise<ApiSnapshot | undefined> {
  const now = ownerNow();
  const keys = ownKeys(key, now);
  const recalled = keys.map((stored) => ownAnswer(snapshotMemory.recall(stored), now)).find((row) => row !== undefined);
  const snapshot = recalled ?? (await readOwn(keys));
  if (snapshot) {
    const logged = { ...line, responseBody: snapshot.responseBody, status: 'cached' as const };
    inBackground(new Promise((done) => setTimeout(done, 0)).then(() => bestEffort('the request log', () => logRequest(logged))));
  }
  return snapshot;
}

/** The first of the keys' stored rows that is the current owner's, each kept in memory as read. */
async function readOwn(keys: string[]): Promise<ApiSnapshot | undefined> {
  const mark = snapshotMemory.mark();
  const rows = await snapshotRows(keys);
  keys.forEach((stored, index) => snapshotMemory.remember(stored, rows[index], mark));
  // The owner as it is once the rows are read: an account signed out meanwhile is not served.
  const now = ownerNow();
  return rows.map((row) => ownAnswer(row, now)).find((row) => row !== undefined);
}
