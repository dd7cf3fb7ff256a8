import Dexie, { type PromiseExtended } from 'dexie';
import { currentAccount, ownsQueued } from './account';
import { durableDb } from './db';
import { identityOf, sameIdentity } from './identity';
import { remove, type SnapshotBatch, upsert } from './listPatching';
import { createRootOf, linkKey, namedIds, readdress } from './localIds';
import { mergeReply } from './optimistic';
import { planListPatch } from './patchCachedLists';
import { setReplaySettle } from './replayBarrier';
import { noteServerCreated } from './serverIds';
import { PendingSettle } from './replaySettle';
import type { LogLine } from './requestLog';
import { createRefused, isOnline, isRetryable } from './rules';
import { IDEMPOTENCY_HEADER, keyed, keyedNow, sendWrite } from './transport';
import type { ApiError, ApiIdLink, ApiMutation, ResultClient } from './types';

export { IDEMPOTENCY_HEADER };
export const INTERRUPTED = 'Sending was cut off: the back office may already have it. It will be sent again.';

/** The rows among these still due: pending, and the current account's to send. */
function dueOf(rows: Array<ApiMutation | undefined>): ApiMutation[] {
  return rows.filter((row): row is ApiMutation => row !== undefined && row.status === 'pending' && ownsQueued(row));
}

/** Rows marked "syncing" in one flushed commit, ahead of their sending. */
export const REPLAY_WINDOW = 50;
/** Settled rows are written at the latest once the oldest has waited this long, or at the window's end. */
export const SETTLE_AFTER_MS = 1000;

let running = false;

/** The link a replayed create leaves when the server's id differs from the local one. */
function createdLink(row: ApiMutation, reply: unknown): ApiIdLink | undefined {
  const root = createRootOf(row);
  const localId = identityOf(row.optimisticResponse);
  const serverId = identityOf(reply);
  if (!root || localId === undefined || serverId === undefined || sameIdentity(localId, serverId)) return undefined;
  return { key: linkKey(root, localId), root, localId: String(localId), serverId, createdAt: Date.now() };
}

/** The remembered lists after a replayed write: a create swaps its optimistic entry for the server's. */
function planReconcile(lists: SnapshotBatch, row: ApiMutation, reply: unknown, link: ApiIdLink | undefined): void {
  if (!link) {
    planListPatch(lists, row.method, row.url, row.requestBody, reply);
    return;
  }
  const merged = mergeReply(row.optimisticResponse, reply, false);
  lists.patchRoot(link.root, (list) => upsert(merged)(remove(link.localId)(list)));
  if (link.root === '/pos/orders') lists.write(`/pos/orders/${encodeURIComponent(String(link.serverId))}`, undefined, merged);
}

/**
 * A retryable failure (no answer, 5xx, 429) or a 401 leaves the row pending for a later pass;
 * any other refusal is final: the row stays, "failed", with the back office's reason, and is
 * not sent again. An answered attempt is no longer uncertain.
 */
function refusedRow(row: ApiMutation, error: ApiError): ApiMutation {
  const again = isRetryable(error) || error.code === 'UNAUTHORIZED';
  const { uncertain, ...rest } = row;
  const settled: ApiMutation = { ...rest, status: again ? 'pending' : 'failed', lastError: error.message, updatedAt: Date.now() };
  if (uncertain && error.status === 0) settled.uncertain = true;
  return settled;
}

const logLine = (row: ApiMutation): Omit<LogLine, 'status'> => ({ method: row.method, url: row.url, params: row.params, requestBody: row.requestBody });

interface Marked {
  /** The row as it was before this pass: what it goes back to when it is not sent. */
  before: ApiMutation;
  /** The row as marked: "syncing", one more attempt. */
  sending: ApiMutation;
}

/**
 * One pass over the rows due. The rows of a window are marked "syncing" together, in one
 * flushed commit, before the first of them is sent; each is then sent in its turn, and what the
 * server answered is written for several rows at once (PendingSettle), while the next rows are
 * sent. A row not sent after all (the pass ended, or it waits for a create) goes back to what
 * it was.
 */
class ReplayPass {
  /** Links of reconciled creates, local -> server id: read for the ids rows name, and made by this pass. */
  private readonly links = new Map<string, ApiIdLink>();
  /** The creates still queued whose local ids rows name, as this pass last knows them. */
  private readonly creates = new Map<string, ApiMutation>();
  readonly settle: PendingSettle;

  constructor(
    private readonly http: ResultClient,
    private readonly account: string | undefined,
  ) {
    this.settle = new PendingSettle(account);
  }

  private unresolved(row: ApiMutation): Array<{ root: string; id: string }> {
    return namedIds(this.resolved(row)).filter(({ root, id }) => !this.links.has(linkKey(root, id)));
  }

  private resolved(row: ApiMutation): ApiMutation {
    let write = row;
    for (const { root, id } of namedIds(row)) {
      const link = this.links.get(linkKey(root, id));
      if (link) write = readdress(write, link);
    }
    return write;
  }

  /** The queued create the row still waits for, if any. */
  private waitsFor(write: ApiMutation): ApiMutation | undefined {
    for (const { root, id } of namedIds(write)) {
      const create = this.creates.get(linkKey(root, id));
      if (create) return create;
    }
    return undefined;
  }

  /**
   * Marks the window's rows that are still due, durably, and reads what resolving them needs. The
   * steps are chained on the library's own promises, never natively awaited inside the
   * transaction: each native await there has the library track it for a while, slowing every
   * promise of the page meanwhile, the answers of the rows being sent among them.
   */
  private mark(ids: string[]): Promise<Marked[]> {
    return durableDb.transaction('rw', [durableDb.apiMutations, durableDb.apiIdLinks], () =>
      durableDb.apiMutations.bulkGet(ids).then((rows) => this.markRows(dueOf(rows))),
    );
  }

  /**
   * The rows due, oldest first, with the first window marked in the same transaction: the first
   * row leaves after one flushed commit rather than a read and then a commit.
   */
  private first(): Promise<{ due: string[]; marked: Marked[] }> {
    return durableDb.transaction('rw', [durableDb.apiMutations, durableDb.apiIdLinks], () =>
      // Read through the status index in one request, rather than by a cursor over every queued row.
      durableDb.apiMutations
        .where('status')
        .equals('pending')
        .toArray()
        .then((pending) => {
          pending.sort((a, b) => a.createdAt - b.createdAt);
          return this.markRows(dueOf(pending.slice(0, REPLAY_WINDOW))).then((marked) => ({ due: pending.map((row) => row.id), marked }));
        }),
    );
  }

  /** Inside the caller's transaction: marks the rows and reads what resolving them needs. */
  private markRows(rows: ApiMutation[]): PromiseExtended<Marked[]> {
    const wanted = [...new Set(rows.flatMap((row) => this.unresolved(row).map(({ root, id }) => linkKey(root, id))))];
    const known = wanted.length > 0 ? durableDb.apiIdLinks.bulkGet(wanted) : Dexie.Promise.resolve([]);
    return known
      .then((links) => {
        for (const link of links) if (link) this.links.set(link.key, link);
        // The queued creates still named, by the indexed local key: a window reads only its own,
        // however many are queued. What this pass has learnt of a create is newer than what is stored.
        const unknown = new Set(wanted.filter((key) => !this.links.has(key) && !this.creates.has(key)));
        // Most are among the rows just read (a sale's create goes with its payment): only the rest
        // are looked up by the index.
        for (const row of rows) {
          if (row.localKey !== undefined && unknown.delete(row.localKey)) this.creates.set(row.localKey, row);
        }
        return unknown.size > 0 ? durableDb.apiMutations.where('localKey').anyOf([...unknown]).toArray() : [];
      })
      .then((creates) => {
        for (const create of creates) {
          if (create.localKey && !this.creates.has(create.localKey)) this.creates.set(create.localKey, create);
        }
        const now = Date.now();
        const marked = rows.map((before) => ({ before, sending: { ...before, status: 'syncing' as const, retries: before.retries + 1, updatedAt: now } }));
        return durableDb.apiMutations.bulkPut(marked.map(({ sending }) => sending)).then(() => marked);
      });
  }

  /** Sends one marked row; true when the pass must stop (the account's token or rights were refused). */
  private async attempt({ before, sending }: Marked): Promise<boolean> {
    const write = this.resolved(sending);
    const waitsFor = this.waitsFor(write);
    if (waitsFor) {
      const refused = waitsFor.status === 'failed';
      this.settle.put(refused ? { ...this.resolved(before), status: 'failed', lastError: createRefused(waitsFor.lastError).message, updatedAt: Date.now() } : before);
      return false;
    }
    const bare = write.params ? { params: write.params } : undefined;
    let config = keyedNow(bare, write.id);
    if (!config) {
      this.settle.writeUrgent();
      config = await keyed(bare, write.id);
    }
    const answer = sendWrite(this.http, write.method, write.url, write.method === 'delete' ? undefined : write.requestBody, config);
    // The previous row's answer is written now, while this one is on its way.
    this.settle.writeUrgent();
    const result = await answer;
    const root = createRootOf(write);
    const localId = identityOf(write.optimisticResponse);
    const createKey = root && localId !== undefined ? linkKey(root, localId) : undefined;
    if (result.ok) {
      noteServerCreated(write, result.data);
      const link = createdLink(write, result.data);
      if (createKey) this.creates.delete(createKey);
      if (link) this.links.set(link.key, link);
      this.settle.accepted(write, link, (lists) => planReconcile(lists, write, result.data, link), { ...logLine(write), responseBody: result.data, status: 'ok' });
      return false;
    }
    const settled = refusedRow(write, result.error);
    if (createKey) this.creates.set(createKey, settled);
    this.settle.put(settled, { ...logLine(write), status: 'failed', error: result.error.message });
    return result.error.code === 'UNAUTHORIZED' || result.error.code === 'FORBIDDEN';
  }

  async run(): Promise<void> {
    const { due, marked } = await this.first();
    const windows: string[][] = [];
    for (let at = 0; at < due.length; at += REPLAY_WINDOW) windows.push(due.slice(at, at + REPLAY_WINDOW));
    // Marked and not yet sent, in order; the next window is marked while this one is sent.
    const left: Marked[] = [];
    let marking: Promise<Marked[]> | undefined = Promise.resolve(marked);
    try {
      for (let w = 0; w < windows.length; w += 1) {
        left.push(...(await (marking as Promise<Marked[]>)));
        marking = w + 1 < windows.length ? this.mark(windows[w + 1] as string[]) : undefined;
        while (left.length > 0) {
          if (!isOnline()) return;
          const stop = await this.attempt(left.shift() as Marked);
          if (this.settle.broken) throw this.settle.broken;
          if (stop) return;
          // Written while the next rows are sent; what could not be written ends the pass above.
          if (this.settle.age() >= SETTLE_AFTER_MS) this.settle.write().catch(() => undefined);
        }
        this.settle.write().catch(() => undefined);
      }
    } finally {
      // Marked and not sent: back to what they were.
      if (marking) left.push(...(await marking.catch(() => [])));
      for (const { before } of left) this.settle.put(before);
      await this.settle.write();
    }
  }
}

/**
 * Sends the pending rows one after another, oldest first. A row is sent only with its own
 * account's token, and never with a local id: a write naming a queued create's local id waits
 * until that create is reconciled (then goes to the server's id), and fails with the create's
 * reason when the create was refused for good. Answers how many of the account's rows are still
 * due after the pass.
 */
export async function replayMutations(http: ResultClient): Promise<number> {
  if (running || !isOnline()) return 0;
  running = true;
  const account = currentAccount();
  const pass = new ReplayPass(http, account);
  setReplaySettle(() => pass.settle.write());
  try {
    await pass.run();
  } catch (error) {
    // The local database failed; the rows keep their state for a later pass.
    console.warn('local-first: replay pass stopped', error);
  } finally {
    setReplaySettle(undefined);
    running = false;
  }
  return stillDue(account);
}

/** The account's rows still pending after a pass: those a passing failure (no answer, 5xx, 429) put back. */
async function stillDue(account: string | undefined): Promise<number> {
  try {
    return await durableDb.apiMutations.where('status').equals('pending').filter((row) => row.account === account || ownsQueued(row)).count();
  } catch {
    return 0;
  }
}

/**
 * Rows a page left "syncing" were cut off mid-send; they may have reached the back office. The
 * rule: they are shown as uncertain and sent again, with the same idempotency key, since
 * dropping one loses a sale for certain while a repeat is for the back office to recognise.
 */
export async function markInterrupted(now = Date.now()): Promise<void> {
  const rows = await durableDb.apiMutations.where('status').equals('syncing').toArray();
  if (rows.length === 0) return;
  await durableDb.apiMutations.bulkPut(rows.map((row) => ({ ...row, status: 'pending' as const, uncertain: true, lastError: INTERRUPTED, updatedAt: now })));
}
