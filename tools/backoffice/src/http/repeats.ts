import type { Reply } from './reply.ts';

export const IDEMPOTENCY_HEADER = 'idempotency-key';

export interface SavedReply {
  status: number;
  headers?: Record<string, string | string[]>;
  body?: string;
}

/**
 * Accepted writes that carried an idempotency key, by account, method, path and key: a repeat
 * (a replay whose first answer the terminal never received) gets the first answer again and
 * changes nothing. Refusals are not kept, so a write refused for a passing reason can succeed.
 */
export class Repeats {
  private replies = new Map<string, Reply>();

  private static key(account: number, method: string, path: string, key: string): string {
    return JSON.stringify([account, method, path, key]);
  }

  find(account: number, method: string, path: string, key: string): Reply | undefined {
    return this.replies.get(Repeats.key(account, method, path, key));
  }

  remember(account: number, method: string, path: string, key: string, reply: Reply): void {
    if (reply.status >= 200 && reply.status < 300 && !reply.stream) this.replies.set(Repeats.key(account, method, path, key), reply);
  }

  clear(): void {
    this.replies.clear();
  }

  /** The kept replies as they are saved across a restart (bodies are text). */
  saved(): [string, SavedReply][] {
    const rows: [string, SavedReply][] = [];
    for (const [key, reply] of this.replies) {
      if (typeof reply.body === 'string' || reply.body === undefined) rows.push([key, { status: reply.status, headers: reply.headers, body: reply.body }]);
    }
    return rows;
  }

  restore(rows: [string, SavedReply][]): void {
    this.replies = new Map(rows);
  }
}
