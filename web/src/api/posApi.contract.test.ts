// The REST table against the real stand-in back office over loopback HTTP: every operation, with
// what the server received read back from its journal.
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startBackoffice, type RunningBackoffice } from '@/test/backoffice';
import { clearLocalDb, setOnline } from '@/test/fakeHttp';
import { httpClient } from './client';
import { posApi } from './posApi';
import { POS_API_CASES } from './posApiTable';
import { unwrapResult } from './result';

interface JournalEntry {
  seq: number;
  method: string;
  path: string;
  query: Record<string, string>;
  body: unknown;
  status: number;
}

let server: RunningBackoffice;

beforeAll(async () => {
  server = await startBackoffice();
  const { token } = await server.control<{ token: string }>('/_control/token?email=owner%40harbourlane.test');
  document.cookie = `token=${encodeURIComponent(token)}; path=/`;
  localStorage.setItem('pos-server-config', JSON.stringify({ state: { mode: 'self_host', customApiUrl: server.origin }, version: 0 }));
  // Node's own HTTP stack: the test page's origin is not one the stand-in answers CORS for.
  httpClient.defaults.adapter = 'http';
  await clearLocalDb();
  for (let i = 0; i < 3; i += 1) {
    await unwrapResult(posApi.createOrder({ location_id: 1, type: 'takeaway', items: [{ menu_item_id: 3, name: 'Flat White', quantity: 2, unit_price: 3.9, tax_rate: 10 }] }));
  }
  await server.control('/_control/journal', { method: 'DELETE' });
}, 30_000);

afterAll(async () => {
  await server?.stop();
});

const asQuery = (params: Record<string, unknown> | undefined) =>
  Object.fromEntries(Object.entries(params ?? {}).map(([name, value]) => [name, String(value)]));

/** A body as the stand-in's journal keeps it: a PIN or password is kept out of it (its acceptance shows it arrived). */
const asJournalled = (body: unknown): unknown => {
  if (body === null || typeof body !== 'object' || Array.isArray(body)) return body;
  return Object.fromEntries(Object.entries(body).map(([name, value]) => [name, name === 'pin' || name === 'password' ? '[redacted]' : value]));
};

describe('posApi against the stand-in back office', () => {
  it('sends every operation as the table says, and the stand-in accepts each', async () => {
    setOnline(true);
    const seen: string[] = [];
    for (const row of POS_API_CASES) {
      const call = posApi[row.op] as (...args: unknown[]) => ReturnType<typeof posApi.getOrders>;
      const result = await call(...row.args);
      const journal = await server.control<{ entries?: JournalEntry[] } | JournalEntry[]>('/_control/journal');
      const entries = Array.isArray(journal) ? journal : (journal.entries ?? []);
      await server.control('/_control/journal', { method: 'DELETE' });

      expect(entries, row.op).toHaveLength(1);
      const [received] = entries as [JournalEntry];
      expect({ op: row.op, method: received.method, path: received.path, query: received.query }).toEqual({
        op: row.op,
        method: row.method.toUpperCase(),
        path: row.url,
        query: asQuery(row.params),
      });
      if (row.method === 'get' || row.method === 'delete') expect(received.body, row.op).toBeUndefined();
      else expect(received.body, row.op).toEqual(asJournalled(row.body));
      expect({ op: row.op, ok: result.ok, status: received.status }).toEqual({ op: row.op, ok: true, status: received.status < 300 ? received.status : -1 });
      seen.push(row.op);
    }
    expect(seen).toHaveLength(86);
  }, 60_000);

  it('reads replies in camelCase: the order list carries totalCount and hasMore', async () => {
    const page = await unwrapResult(posApi.getOrders<{ totalCount: number; hasMore: boolean; orders: unknown[] }>({ page: 1, page_size: 2 }));
    expect(page.totalCount).toBe(4);
    expect(page.hasMore).toBe(true);
    expect(page.orders).toHaveLength(2);
  });

  it('gets 403, not 401, for a wrong PIN, and keeps the account signed in', async () => {
    const wrong = await posApi.verifyPIN(1, 202, '0000');
    expect(wrong).toMatchObject({ ok: false, error: { status: 403, code: 'FORBIDDEN' } });
    const manager = await posApi.verifyManagerPin('1234');
    expect(manager).toMatchObject({ ok: false, error: { status: 403 } });
    expect(document.cookie).toContain('token=');
  });
});
