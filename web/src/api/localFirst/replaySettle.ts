import { bestEffort } from './bestEffort';
import { durableDb, localDb } from './db';
import { SnapshotBatch } from './listPatching';
import { logEntries, type LogLine } from './requestLog';
import type { ApiIdLink, ApiMutation } from './types';

/**
 * What a replay pass has settled and not yet written: rows accepted (to delete, with the links
 * and list patches they leave), rows refused or not sent (to put back), their log lines. Written
 * together, in one transaction, and one write at a time.
 */
export class PendingSettle {
  private deletes: string[] = [];
  private puts: ApiMutation[] = [];
  private links: ApiIdLink[] = [];
  private lines: LogLine[] = [];
  private lists: SnapshotBatch;
  private since = 0;
  private writing: Promise<void> = Promise.resolve();
  /** Set when rows could not be written: the pass ends. */
  broken: unknown;

  constructor(private readonly account: string | undefined) {
    this.lists = new SnapshotBatch(account);
  }

  get size(): number {
    return this.deletes.length + this.puts.length;
  }

  /** How long the oldest unwritten row has waited, in ms. */
  age(now = Date.now()): number {
    return this.size === 0 ? 0 : now - this.since;
  }

  private noted(): void {
    if (this.size === 1) this.since = Date.now();
  }

  accepted(row: ApiMutation, link: ApiIdLink | undefined, plan: (lists: SnapshotBatch) => void, line: LogLine): void {
    this.deletes.push(row.id);
    if (link) this.links.push(link);
    plan(this.lists);
    this.lines.push(line);
    this.noted();
  }

  put(row: ApiMutation, line?: LogLine): void {
    this.puts.push(row);
    if (line) this.lines.push(line);
    this.noted();
  }

  /** Writes what is pending, after any write already under way. */
  write(): Promise<void> {
    this.writing = this.writing.catch(() => undefined).then(() => this.writeNow());
    return this.writing;
  }

  private async writeNow(): Promise<void> {
    if (this.size === 0 && this.lines.length === 0) return;
    const { deletes, puts, links, lines, lists } = this;
    this.deletes = [];
    this.puts = [];
    this.links = [];
    this.lines = [];
    this.lists = new SnapshotBatch(this.account);
    const rows = async () => {
      await durableDb.apiMutations.bulkDelete(deletes);
      await durableDb.apiMutations.bulkPut(puts);
      await durableDb.apiIdLinks.bulkPut(links);
    };
    try {
      await durableDb.transaction('rw', [durableDb.apiMutations, durableDb.apiIdLinks, durableDb.apiSnapshots, durableDb.apiRequestLog], async () => {
        await rows();
        await lists.flush(durableDb);
        await durableDb.apiRequestLog.bulkPut(logEntries(lines));
      });
    } catch (error) {
      // Should the lists or the log not be writable, the rows still settle (the server has
      // the accepted ones) and the rest is tried on its own. Should the rows not be writable
      // either, the failure ends the pass: they stay "syncing" for a later page.
      console.warn('local-first: settling replayed rows failed', error);
      try {
        await durableDb.transaction('rw', [durableDb.apiMutations, durableDb.apiIdLinks], rows);
      } catch (failure) {
        this.broken = failure;
        throw failure;
      }
      await bestEffort('reconciling the lists', () => lists.flush(localDb));
      await bestEffort('the request log', () => localDb.apiRequestLog.bulkPut(logEntries(lines)));
    }
  }
}
