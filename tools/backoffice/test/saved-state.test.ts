import assert from 'node:assert/strict';
import { execFileSync, spawn, type ChildProcess } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { after, before, describe, it } from 'node:test';
import { SEED_OWNER } from '../src/store/seed.ts';
import { until } from './helpers.ts';

// The real command line, started and stopped as `make run` does, each time on a folder of its
// own. Bundled once, as the end-to-end suites run it: the TypeScript sources take many seconds to
// start on a loaded machine.
const BUNDLE = join(mkdtempSync(join(tmpdir(), 'bo-bundle-')), 'standin.mjs');
const START_MS = 60_000;
const STOP_MS = 20_000;

const folders: string[] = [dirname(BUNDLE)];
before(() => {
  execFileSync(process.execPath, [resolve(import.meta.dirname, '../bin/bundle.mjs'), BUNDLE], { stdio: 'inherit' });
});
after(() => {
  for (const dir of folders) rmSync(dir, { recursive: true, force: true });
});
function folder(): string {
  const dir = mkdtempSync(join(tmpdir(), 'bo-data-'));
  folders.push(dir);
  return dir;
}

interface Running {
  origin: string;
  child: ChildProcess;
  lines: string[];
}

/** Starts the command; resolves once it listens, or with its exit code and output when it ends first. */
function run(dataDir: string): Promise<Running | { code: number | null; output: string }> {
  const child = spawn(process.execPath, [BUNDLE, '--port', '0', '--data-dir', dataDir], { stdio: ['ignore', 'pipe', 'pipe'] });
  const lines: string[] = [];
  let errors = '';
  child.stderr!.on('data', (chunk: Buffer) => (errors += chunk.toString()));
  createInterface({ input: child.stdout! }).on('line', (line) => lines.push(line));
  return new Promise((done, fail) => {
    const timer = setTimeout(() => {
      child.kill('SIGKILL');
      fail(new Error(`the stand-in did not start within ${START_MS} ms`));
    }, START_MS);
    const poll = setInterval(() => {
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(lines[0] ?? '');
      if (!match || lines.length < 2) return;
      clearInterval(poll);
      clearTimeout(timer);
      done({ origin: match[1]!, child, lines });
    }, 20);
    child.once('exit', (code) => {
      clearInterval(poll);
      clearTimeout(timer);
      done({ code, output: errors });
    });
  });
}

async function started(dataDir: string): Promise<Running> {
  const running = await run(dataDir);
  if (!('origin' in running)) throw new Error(`the stand-in ended with ${running.code}: ${running.output}`);
  return running;
}

/** SIGTERM, as closing the program does; bounded. */
async function stop({ child }: Running): Promise<void> {
  if (child.exitCode !== null) return;
  const ended = new Promise((done) => child.once('exit', done));
  child.kill('SIGTERM');
  const timer = setTimeout(() => child.kill('SIGKILL'), STOP_MS);
  await ended;
  clearTimeout(timer);
  assert.equal(child.exitCode, 0);
}

async function call(at: Running, method: string, path: string, token?: string, body?: unknown) {
  const reply = await fetch(at.origin + path, {
    method,
    headers: { ...(token ? { authorization: `Bearer ${token}` } : {}), ...(body === undefined ? {} : { 'content-type': 'application/json' }) },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  return { status: reply.status, body: (await reply.json()) as any };
}

function readIfThere(file: string): string {
  try {
    return readFileSync(file, 'utf8');
  } catch {
    return '';
  }
}

describe('the stand-in with --data-dir', () => {
  // Stopped as closing the program stops it, or killed once its saving has caught up (a crash).
  const ends: [how: string, end: (running: Running, dir: string) => Promise<void>][] = [
    ['stopped', (running) => stop(running)],
    ['killed', async ({ child }, dir) => {
      await until(() => /"opening_float":50\b/.test(readIfThere(join(dir, 'state.json'))), 'the saved session');
      const ended = new Promise((done) => child.once('exit', done));
      child.kill('SIGKILL');
      await ended;
    }],
  ];
  for (const [how, end] of ends) it(`keeps orders, sessions and its signing key across a restart (${how})`, async () => {
    const dir = folder();
    const first = await started(dir);
    assert.equal(first.lines[1], `backoffice: keeping its data in ${dir}`);
    let token: string;
    let order: any;
    let session: any;
    try {
      token = (await call(first, 'GET', `/_control/token?email=${encodeURIComponent(SEED_OWNER.email)}`)).body.token;
      const created = await call(first, 'POST', '/pos/orders', token, {
        location_id: 1, type: 'takeaway', items: [{ menu_item_id: 3, name: 'Flat White', quantity: 2, unit_price: 3.9, tax_rate: 0 }],
      });
      assert.equal(created.status, 201);
      order = (await call(first, 'GET', '/pos/orders', token)).body.orders.find((row: any) => row.id === created.body.id);
      assert.equal(order.number, 'A-0001');
      assert.equal((await call(first, 'POST', '/pos/sessions/1/close', token, { closing_float: 120.5 })).status, 200);
      const opened = await call(first, 'POST', '/pos/sessions/open', token, { branch_id: 1, terminal_id: 1, opening_float: 50 });
      session = opened.body.session;
      assert.equal(opened.status, 201);
    } finally {
      await end(first, dir);
    }

    const second = await started(dir);
    try {
      // The token made before the restart still signs the account in.
      const orders = await call(second, 'GET', '/pos/orders', token);
      assert.equal(orders.status, 200);
      assert.deepEqual(orders.body.orders.find((row: any) => row.id === order.id), order);
      const current = await call(second, 'GET', '/pos/sessions/current?terminal_id=1', token);
      assert.equal(current.body.session.id, session.id);
      assert.equal(current.body.session.opening_float, 50);
      const closed = (await call(second, 'GET', '/pos/sessions', token)).body.sessions.find((row: any) => row.id === 1);
      assert.equal(closed.status, 'closed');
    } finally {
      await stop(second);
    }
  });

  const damages: [what: string, file: string, damage: (text: string) => string][] = [
    ['a truncated state file', 'state.json', (text) => text.slice(0, Math.floor(text.length / 2))],
    ['a state file of another format', 'state.json', (text) => text.replace('"format":1', '"format":7')],
    ['a damaged signing key', 'signing-key', () => 'not a key\n'],
  ];
  for (const [what, name, damage] of damages) {
    it(`refuses to start on ${what}, naming it, and leaves it as it is`, async () => {
      const dir = folder();
      const first = await started(dir);
      await call(first, 'POST', '/_control/reset', undefined, {});
      await stop(first);
      const file = join(dir, name);
      const damaged = damage(readFileSync(file, 'utf8'));
      writeFileSync(file, damaged);

      const refused = await run(dir);
      assert.ok(!('origin' in refused), 'the stand-in started on a damaged file');
      assert.equal(refused.code, 1);
      assert.match(refused.output, new RegExp(`${file.replace(/[.*+?^${}()|[\]\\]/g, '\\$&')} is damaged`));
      assert.equal(readFileSync(file, 'utf8'), damaged);
    });
  }
});
