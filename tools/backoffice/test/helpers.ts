import { after, before, beforeEach } from 'node:test';
import { WebSocket } from 'ws';
import { SEED_OWNER } from '../src/store/seed.ts';
import type { BackofficeOptions } from '../src/app.ts';
import { startBackoffice, type Backoffice } from '../src/server.ts';

export async function start(options: Omit<BackofficeOptions, 'port'> = {}): Promise<Backoffice> {
  return startBackoffice({ port: 0, ...options });
}

export async function call(bo: Backoffice, path: string, init: RequestInit = {}): Promise<{ status: number; body: any; headers: Headers }> {
  const reply = await fetch(bo.origin + path, { redirect: 'manual', ...init });
  const text = await reply.text();
  let body: unknown = text;
  try {
    body = JSON.parse(text);
  } catch {
    // not JSON: keep the text
  }
  return { status: reply.status, body, headers: reply.headers };
}

export function post(bo: Backoffice, path: string, value: unknown, headers: Record<string, string> = {}) {
  return call(bo, path, { method: 'POST', headers: { 'content-type': 'application/json', ...headers }, body: JSON.stringify(value) });
}

export async function ownerToken(bo: Backoffice): Promise<string> {
  return (await call(bo, `/_control/token?email=${encodeURIComponent(SEED_OWNER.email)}`)).body.token as string;
}

/**
 * One stand-in for the file's tests, reset before each test, with the owner's token and its
 * authorization header fresh each time. Read the members inside the tests.
 */
export function ownerSuite() {
  const suite = { bo: undefined as unknown as Backoffice, token: '', auth: {} as Record<string, string> };
  before(async () => {
    suite.bo = await start();
  });
  after(() => suite.bo.close());
  beforeEach(async () => {
    await post(suite.bo, '/_control/reset', {});
    suite.token = await ownerToken(suite.bo);
    suite.auth = { authorization: `Bearer ${suite.token}` };
  });
  return suite;
}

/** A socket on /pos/ws with its received messages. */
export async function openSocket(bo: Backoffice, token: string) {
  const ws = new WebSocket(`${bo.origin.replace('http', 'ws')}/pos/ws?token=${encodeURIComponent(token)}`);
  const messages: any[] = [];
  ws.on('message', (data) => messages.push(JSON.parse(data.toString())));
  await new Promise<void>((resolve, reject) => {
    ws.once('open', () => resolve());
    ws.once('error', reject);
  });
  return { ws, messages };
}

// Generous: a loaded machine may take seconds for what takes milliseconds on a quiet one.
export async function until(check: () => boolean | Promise<boolean>, what: string, ms = 20_000): Promise<void> {
  const end = Date.now() + ms;
  while (!(await check())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}
