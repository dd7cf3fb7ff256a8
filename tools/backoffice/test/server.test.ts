import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, beforeEach, describe, it } from 'node:test';
import type { Backoffice } from '../src/server.ts';
import { SEED_OWNER } from '../src/store/seed.ts';
import { call, openSocket, ownerToken, post, start, until } from './helpers.ts';

let bo: Backoffice;
const dist = mkdtempSync(join(tmpdir(), 'bo-dist-'));
writeFileSync(join(dist, 'index.html'), '<!doctype html><title>app</title>');
writeFileSync(join(dist, 'app.js'), 'console.log(1)');
mkdirSync(join(dist, 'assets'));
writeFileSync(join(dist, 'assets', 'index-CIm0FuIy.js'), 'console.log(2)');

before(async () => {
  bo = await start({ desktopReturn: 'zorvu://pos/', webDist: dist });
});
after(() => bo.close());
beforeEach(async () => {
  await post(bo, '/_control/reset', {});
});

const form = (fields: Record<string, string>) => ({
  method: 'POST',
  headers: { 'content-type': 'application/x-www-form-urlencoded' },
  body: new URLSearchParams(fields).toString(),
});

describe('sign-in', () => {
  const good = { email: SEED_OWNER.email, password: SEED_OWNER.password, redirect: 'pos' };

  it('returns a browser to its own origin with the token cookie', async () => {
    const reply = await call(bo, '/signin', form({ ...good, return: 'browser' }));
    assert.equal(reply.status, 303);
    assert.equal(reply.headers.get('location'), '/');
    const token = /^token=([^;]+);/.exec(reply.headers.get('set-cookie') ?? '')?.[1] ?? '';
    assert.equal(token.split('.').length, 3);
    const me = await call(bo, '/business/me', { headers: { authorization: `Bearer ${token}` } });
    assert.equal(me.status, 200);
    assert.equal(me.body.user_id, '100');
    assert.equal(me.body.business.name, 'Harbour Lane Café');
  });

  it('returns the desktop to its return address with the token in the fragment', async () => {
    const reply = await call(bo, '/signin', form({ ...good, return: 'desktop' }));
    const location = new URL(reply.headers.get('location') ?? '');
    assert.equal(`${location.protocol}//${location.host}${location.pathname}`, 'zorvu://pos/');
    assert.match(location.hash, /^#token=[\w-]+\.[\w-]+\.[\w-]+$/);
  });

  it('offers the desktop return unless the page came from its own origin', async () => {
    const fromDesktop = await call(bo, '/signin?redirect=pos');
    assert.match(fromDesktop.body, /name="return" value="desktop"/);
    const fromHere = await call(bo, '/signin?redirect=pos', { headers: { referer: `${bo.origin}/` } });
    assert.match(fromHere.body, /name="return" value="browser"/);
  });

  it('refuses a wrong password without a cookie, and keeps the password out of the journal', async () => {
    const reply = await call(bo, '/signin', form({ ...good, password: 'nope' }));
    assert.equal(reply.status, 401);
    assert.equal(reply.headers.get('set-cookie'), null);
    assert.match(reply.body, /Wrong email or password/);
    const journal = (await call(bo, '/_control/journal')).body;
    assert.equal(journal.at(-1).body.password, '[redacted]');
  });

  for (const [name, header] of [
    ['no token', undefined],
    ['a forged token', 'Bearer eyJhbGciOiJIUzI1NiJ9.eyJzdWIiOiIxMDAifQ.forged'],
    ['two parts', 'Bearer a.b'],
  ] as const) {
    it(`answers /business/me with ${name} by 401`, async () => {
      const reply = await call(bo, '/business/me', header ? { headers: { authorization: header } } : {});
      assert.equal(reply.status, 401);
    });
  }
});

describe('the web half and CORS', () => {
  it('serves files, falls back to index.html with the page policy, and keeps API paths as JSON', async () => {
    const script = await call(bo, '/app.js');
    assert.equal(script.headers.get('content-type'), 'text/javascript; charset=utf-8');
    assert.equal(script.headers.get('content-security-policy'), null);
    assert.equal(script.headers.get('cache-control'), 'no-store');
    const hashed = await call(bo, '/assets/index-CIm0FuIy.js');
    assert.equal(hashed.headers.get('cache-control'), 'public, max-age=31536000, immutable');
    const route = await call(bo, '/settings');
    assert.match(route.body, /<title>app<\/title>/);
    assert.equal(route.headers.get('cache-control'), 'no-store');
    assert.match(route.headers.get('content-security-policy') ?? '', /script-src 'self';/);
    const traversal = await call(bo, '/..%2f..%2fetc%2fpasswd');
    assert.match(traversal.body, /<title>app<\/title>/);
    const api = await call(bo, '/pos/no-such-thing');
    assert.deepEqual([api.status, api.body], [404, { message: 'Not found' }]);
  });

  it('answers the desktop origin with credentials, and no other origin', async () => {
    const preflight = await call(bo, '/pos/orders', {
      method: 'OPTIONS',
      headers: { origin: 'zorvu://pos', 'access-control-request-method': 'POST', 'access-control-request-headers': 'authorization' },
    });
    assert.equal(preflight.status, 204);
    assert.equal(preflight.headers.get('access-control-allow-origin'), 'zorvu://pos');
    assert.equal(preflight.headers.get('access-control-allow-credentials'), 'true');
    assert.match(preflight.headers.get('access-control-allow-headers') ?? '', /Authorization/);
    const other = await call(bo, '/runtime-config', { headers: { origin: 'https://elsewhere.example' } });
    assert.equal(other.headers.get('access-control-allow-origin'), null);
  });

  it('allows the origins it is given, and leaves Idempotency-Key out of its allow-list when asked', async () => {
    const page = 'http://127.0.0.1:9';
    for (const [idempotencyInCors, listed] of [[undefined, true], [false, false]] as const) {
      const other = await start({ allowOrigins: [page], idempotencyInCors });
      try {
        const preflight = await call(other, '/pos/orders', {
          method: 'OPTIONS',
          headers: { origin: page, 'access-control-request-method': 'POST', 'access-control-request-headers': 'idempotency-key' },
        });
        assert.equal(preflight.headers.get('access-control-allow-origin'), page);
        assert.equal(/Idempotency-Key/.test(preflight.headers.get('access-control-allow-headers') ?? ''), listed);
      } finally {
        await other.close();
      }
    }
  });
});

describe('control interface', () => {
  it('injects a status a number of times, then lets the route answer', async () => {
    await post(bo, '/_control/faults', { path: '/runtime-config', status: 503, body: { message: 'down' }, times: 2 });
    const statuses = [];
    for (let i = 0; i < 3; i++) statuses.push((await call(bo, '/runtime-config')).status);
    assert.deepEqual(statuses, [503, 503, 200]);
    const journal = (await call(bo, '/_control/journal')).body;
    assert.deepEqual(journal.map((e: { status: number }) => e.status), [503, 503, 200]);
  });

  it('injects a replacement body, a delay and a dropped connection', async () => {
    await post(bo, '/_control/faults', { path: '/runtime-config', method: 'GET', status: 200, body: { urls: { auth: 'javascript:x' } }, times: 1 });
    assert.deepEqual((await call(bo, '/runtime-config')).body, { urls: { auth: 'javascript:x' } });
    await post(bo, '/_control/faults', { path: '/pos/*', drop: true, times: 1 });
    await assert.rejects(call(bo, '/pos/anything'));
    await post(bo, '/_control/faults', { path: '/runtime-config', delayMs: 150, times: 1 });
    const started = Date.now();
    assert.equal((await call(bo, '/runtime-config')).status, 200);
    assert.ok(Date.now() - started >= 140);
  });

  it('holds a request until released, and holds none after', async () => {
    await post(bo, '/_control/faults', { path: '/runtime-config', hold: true, times: 2 });
    let answered = false;
    const first = call(bo, '/runtime-config').then((reply) => {
      answered = true;
      return reply;
    });
    await until(async () => (await call(bo, '/_control/faults/held')).body.held === 1, 'the request to be held');
    assert.equal(answered, false);
    assert.deepEqual((await post(bo, '/_control/faults/release', {})).body, { released: 1 });
    assert.equal((await first).status, 200);
    // The fault's second use goes straight through.
    assert.equal((await call(bo, '/runtime-config')).status, 200);
    assert.deepEqual((await call(bo, '/_control/faults/held')).body, { held: 0 });
  });

  it('holds only its own method and path, answers its status once released, and a reset lets held requests go', async () => {
    await post(bo, '/_control/faults', { method: 'POST', path: '/runtime-config', hold: true, status: 503, times: 1 });
    // Another method to the same path is not held.
    assert.equal((await call(bo, '/runtime-config')).status, 200);
    const faulted = call(bo, '/runtime-config', { method: 'POST' });
    await until(async () => (await call(bo, '/_control/faults/held')).body.held === 1, 'the faulted request to be held');
    assert.equal((await call(bo, '/runtime-config')).status, 200);
    await post(bo, '/_control/faults/release', {});
    assert.equal((await faulted).status, 503);

    await post(bo, '/_control/faults', { path: '/runtime-config', hold: true });
    const waiting = call(bo, '/runtime-config');
    await until(async () => (await call(bo, '/_control/faults/held')).body.held === 1, 'the request to be held');
    await post(bo, '/_control/reset', {});
    assert.equal((await waiting).status, 200);
    assert.deepEqual((await call(bo, '/_control/faults/held')).body, { held: 0 });
  });

  it('pushes events to subscribers of their own topic only, answers pings, and drops sockets', async () => {
    const token = await ownerToken(bo);
    const { ws, messages } = await openSocket(bo, token);
    ws.send(JSON.stringify({ op: 'subscribe', topics: ['owner:100', 'owner:101'] }));
    ws.send(JSON.stringify({ op: 'ping' }));
    await until(() => messages.some((m) => m.op === 'pong'), 'pong');
    assert.deepEqual((await call(bo, '/_control/sockets')).body, [{ accountId: 100, topics: ['owner:100'] }]);
    const pushed = await post(bo, '/_control/push', { topic: 'owner:100', event: { type: 'pos:stock:low', product_id: 12 } });
    assert.deepEqual(pushed.body, { delivered: 1 });
    await until(() => messages.some((m) => m.op === 'event'), 'event');
    assert.deepEqual(messages.find((m) => m.op === 'event'), { op: 'event', event: { topic: 'owner:100', type: 'pos:stock:low', product_id: 12 } });
    assert.deepEqual((await post(bo, '/_control/push', { topic: 'owner:101', event: { type: 'x' } })).body, { delivered: 0 });
    const closed = new Promise<number>((resolve) => ws.once('close', (code) => resolve(code)));
    assert.deepEqual((await post(bo, '/_control/drop-sockets', {})).body, { dropped: 1 });
    assert.equal(await closed, 1006);
  });

  it('refuses a socket without a valid token', async () => {
    await assert.rejects(openSocket(bo, 'a.b.c'), /401/);
  });

  it('reset puts the seed back', async () => {
    const before = (await call(bo, '/_control/journal')).body.length;
    assert.equal(before, 0);
    bo.app.store.data.customers.length = 0;
    await post(bo, '/_control/reset', {});
    assert.equal(bo.app.store.data.customers.length, 5);
    assert.ok(bo.app.store.data.menuItems.length >= 30);
  });
});
