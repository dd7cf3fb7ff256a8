import Dexie, { type PromiseExtended } from 'dexie';
import { bestEffort } from './bestEffort';
import { durableDb, localDb } from './db';
import { SnapshotBatch } from './listPatching';
import { logEntries, type LogLine } from './requestLog';
import type { ApiIdLink, ApiMutation, ApiRequestLogEntry } from './types';

/**
 * What a replay pass has settled and not yet written: rows accepted (to delete, with the links
 * and list patches they leave), rows refused or not sent (to put back), their log lines. Written
 * together, in one transaction, and one write at a time; an accepted row's delete and link, and a
 * refused row's "failed", are written at once, on their own, so a page ending right after the
 * answer never sends it again: started by the pass (`writeUrgent`) as soon as it has handed the
 * next row to the browser, or before it waits on anything else, so that this write is not in
 * the way of the next send. That write takes the rows' log lines along, and the lists they patch
 * are worked out then too, not between an answer and the next send.
 */
function writeRowChanges(deletes: string[], puts: ApiMutation[], links: ApiIdLink[], entries: ApiRequestLogEntry[] = []): PromiseExtended<unknown> {
  // Issued together, in this order, and awaited as the library's own promise: the transaction
  // runs them one after another without a round trip to the page between them, and without the
  // bookkeeping the library does for every native await inside a transaction.
  const writes: Array<PromiseExtended<unknown>> = [];
  if (deletes.length > 0) writes.push(durableDb.apiMutations.bulkDelete(deletes));
  if (puts.length > 0) writes.push(durableDb.apiMutations.bulkPut(puts));
  if (links.length > 0) writes.push(durableDb.apiIdLinks.bulkPut(links));
  if (entries.length > 0) writes.push(durableDb.apiRequestLog.bulkPut(entries));
  return Dexie.Promise.all(writes);
}

export class PendingSettle {
  private deletes: string[] = [];
  private puts: ApiMutation[] = [];
  private links: ApiIdLink[] = [];
  private lines: LogLine[] = [];
  /** The list patches of accepted rows, in order, not yet worked out. */
  private plans: Array<(lists: SnapshotBatch) => void> = [];
  private lists: SnapshotBatch;
  private since = 0;
  /** An accepted or finally refused row is among those not yet written. */
  private urgent = false;
  private writing: Promise<void> = Promise.resolve();
  /** Set when rows could not be written: the pass ends. */
  broken: unknown;

  constructor(private readonly account: string | undefined) {
    this.lists = new SnapshotBatch(account);
  }

  /** Rows, lines and list patches not yet written. */
  get size(): number {
    return this.deletes.length + this.puts.length + this.lines.length + this.plans.length + this.lists.size;
  }

  /** How long the oldest unwritten row has waited, in ms. */
  age(now = Date.now()): number {
    return this.size === 0 ? 0 : now - this.since;
  }

  private noted(): void {
    if (this.since === 0) this.since = Date.now();
  }

  accepted(row: ApiMutation, link: ApiIdLink | undefined, plan: (lists: SnapshotBatch) => void, line: LogLine): void {
    this.deletes.push(row.id);
    if (link) this.links.push(link);
    this.plans.push(plan);
    this.lines.push(line);
    this.noted();
    this.urgent = true;
  }

  private planLists(): void {
    for (const plan of this.plans) plan(this.lists);
    this.plans = [];
  }

  /** Starts writing the rows' new state now, when an accepted or finally refused row is among them. */
  writeUrgent(): void {
    this.planLists();
    if (!this.urgent) return;
    this.urgent = false;
    this.writeRows().catch(() => undefined);
  }

  /** Writes the rows' new state now (accepted deletes and links first of all) with their log lines, the lists later. */
  writeRows(): Promise<void> {
    this.writing = this.writing.catch(() => undefined).then(() => this.writeRowsNow());
    return this.writing;
  }

  private async writeRowsNow(): Promise<void> {
    if (this.deletes.length === 0 && this.puts.length === 0) return;
    const { deletes, puts, links, lines } = this;
    this.deletes = [];
    this.puts = [];
    this.links = [];
    this.lines = [];
    const rows = () => writeRowChanges(deletes, puts, links);
    try {
      await durableDb.transaction('rw', [durableDb.apiMutations, durableDb.apiIdLinks, durableDb.apiRequestLog], () =>
        writeRowChanges(deletes, puts, links, logEntries(lines)),
      );
    } catch (error) {
      // The rows settle without their lines should the log not be writable (the server has them).
      if (lines.length === 0) return this.fail(error);
      console.warn('local-first: settling replayed rows with their log lines failed', error);
      try {
        await durableDb.transaction('rw', [durableDb.apiMutations, durableDb.apiIdLinks], rows);
      } catch (failure) {
        return this.fail(failure);
      }
      await bestEffort('the request log', () => localDb.apiRequestLog.bulkPut(logEntries(lines)));
    }
  }

  /** Rows that could not be written end the pass: they stay "syncing" for a later page. */
  private fail(failure: unknown): never {
    this.broken = failure;
    throw failure;
  }

  put(row: ApiMutation, line?: LogLine): void {
    this.puts.push(row);
    if (line) this.lines.push(line);
    this.noted();
    // A final refusal must outlive the page: lost with it, the write would go out again and its
    // "failed" would vanish from the operator's list.
    if (row.status === 'failed') this.urgent = true;
  }

  /** Writes what is pending, after any write already under way. */
  write(): Promise<void> {
    this.writing = this.writing.catch(() => undefined).then(() => this.writeNow());
    return this.writing;
  }

  private async writeNow(): Promise<void> {
    this.planLists();
    if (this.size === 0) return;
    const { deletes, puts, links, lines, lists } = this;
    this.deletes = [];
    this.puts = [];
    this.links = [];
    this.lines = [];
    this.lists = new SnapshotBatch(this.account);
    this.since = 0;
    this.urgent = false;
    const rows = () => writeRowChanges(deletes, puts, links);
    try {
      await durableDb.transaction('rw', [durableDb.apiMutations, durableDb.apiIdLinks, durableDb.apiSnapshots, durableDb.apiRequestLog], () =>
        rows()
          .then(() => lists.flush(durableDb))
          .then(() => (lines.length > 0 ? durableDb.apiRequestLog.bulkPut(logEntries(lines)) : undefined)),
      );
    } catch (error) {
      // Should the lists or the log not be writable, the rows still settle (the server has
      // the accepted ones) and the rest is tried on its own. Should the rows not be writable
      // either, the failure ends the pass: they stay "syncing" for a later page.
      console.warn('local-first: settling replayed rows failed', error);
      try {
        await durableDb.transaction('rw', [durableDb.apiMutations, durableDb.apiIdLinks], rows);
      } catch (failure) {
        this.fail(failure);
      }
      await bestEffort('reconciling the lists', () => lists.flush(localDb));
      await bestEffort('the request log', () => localDb.apiRequestLog.bulkPut(logEntries(lines)));
    }
  }
}
