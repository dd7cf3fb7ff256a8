import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { SHELL_GLOBAL } from '@/hardware/shell';
import { getApiBaseUrl, getAuthOrigin, getWebSocketBaseUrl } from './origins';
import { RUNTIME_CONFIG_TIMEOUT_MS } from './runtimeConfig';
import { useServerConfigStore } from './store';
import { eventually } from '@/test/eventually';

/** A loopback server answering runtime-config with whatever the test sets. */
let server: Server;
let port = 0;
type Answer = { status: number; body: string; held?: Promise<void> };
let answer: Answer = { status: 200, body: '{}' };
/** The known path's answer; unset, it answers as every other path does. */
let knownPath: Answer | null = null;
const requests: { url: string; accept: string | undefined; auth: string | undefined }[] = [];

beforeAll(async () => {
  server = createServer((req, res) => {
    requests.push({ url: req.url ?? '', accept: req.headers.accept, auth: req.headers.authorization });
    const { status, body, held } = req.url?.endsWith('/business/me') && knownPath ? knownPath : answer;
    void (held ?? Promise.resolve()).then(() => {
      res.writeHead(status, { 'content-type': 'application/json' });
      res.end(body);
    });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  port = (server.address() as AddressInfo).port;
});

afterAll(() => new Promise<void>((resolve) => server.close(() => resolve())));

beforeEach(() => {
  localStorage.clear();
  requests.length = 0;
  answer = { status: 200, body: '{}' };
  knownPath = null;
  delete (window as unknown as Record<string, unknown>)[SHELL_GLOBAL];
  useServerConfigStore.setState({ mode: 'hosted', customApiUrl: null, authUrl: null, uploadUrl: null, configured: false });
});

const state = () => useServerConfigStore.getState();

/** A desktop shell that records every call; answers each with null. */
function installShell(): unknown[][] {
  const calls: unknown[][] = [];
  (window as unknown as Record<string, unknown>)[SHELL_GLOBAL] = {
    invoke: async (...call: unknown[]) => { calls.push(call); return null; },
  };
  return calls;
}

describe('useSelfHost', () => {
  it('stores the normalised address and the runtime addresses, then the origins follow', async () => {
    answer = { status: 200, body: JSON.stringify({ urls: { auth: 'https://login.example/pos/', upload: 'https://up.example' } }) };
    const accepted = await state().useSelfHost(`  http://127.0.0.1:${port}//  `);
    expect(accepted).toBe('ok');
    expect(requests).toEqual([{ url: '/runtime-config', accept: 'application/json', auth: undefined }]);
    expect(state()).toMatchObject({
      mode: 'self_host',
      customApiUrl: `http://127.0.0.1:${port}/`,
      authUrl: 'https://login.example/pos/',
      uploadUrl: 'https://up.example',
      configured: true,
    });
    expect(JSON.parse(localStorage.getItem('pos-server-config') ?? '{}')).toMatchObject({ version: 0, state: { configured: true } });
    expect(getApiBaseUrl()).toBe(`http://127.0.0.1:${port}/`);
    expect(getWebSocketBaseUrl()).toBe(`ws://127.0.0.1:${port}`);
    expect(getAuthOrigin()).toBe('https://login.example/pos');
  });

  it('stores the scheme and host lower-cased and refuses an address with credentials', async () => {
    expect(await state().useSelfHost(`HTTP://LocalHost:${port}/Pos/`)).toBe('ok');
    expect(state().customApiUrl).toBe(`http://localhost:${port}/Pos/`);
    expect(requests.map((r) => r.url)).toEqual(['/Pos/runtime-config']);
    expect(getWebSocketBaseUrl()).toBe(`ws://localhost:${port}/Pos`);
    expect(await state().useSelfHost(`http://pos:secret@127.0.0.1:${port}`)).toBe('credentials');
    expect(requests).toHaveLength(1);
    expect(state().customApiUrl).toBe(`http://localhost:${port}/Pos/`);
  });

  it('is not configured before the runtime configuration answers', async () => {
    let release = () => {};
    const held = new Promise<void>((resolve) => {
      release = resolve;
    });
    answer = { status: 200, body: JSON.stringify({ urls: { auth: 'https://login.example' } }), held };
    const pending = state().useSelfHost(`http://127.0.0.1:${port}`);
    await eventually(() => expect(requests).toHaveLength(1));
    expect(state().configured).toBe(false);
    release();
    await pending;
    expect(state()).toMatchObject({ configured: true, authUrl: 'https://login.example' });
  });

  const refusesUnsigned: Answer = { status: 401, body: JSON.stringify({ message: 'Sign in first' }) };
  it.each([
    ['a number as auth', { status: 200, body: JSON.stringify({ urls: { auth: 5, upload: 'u' } }) }, null, null, 'u'],
    ['a script address as auth', { status: 200, body: JSON.stringify({ urls: { auth: 'javascript:alert(1)' } }) }, null, null, null],
    ['a data address as auth', { status: 200, body: JSON.stringify({ urls: { auth: 'data:text/html,x' } }) }, null, null, null],
    ['no urls record', { status: 200, body: JSON.stringify({ other: 1 }) }, null, null, null],
    ['a 404 and a known path that asks for a token', { status: 404, body: '{}' }, refusesUnsigned, null, null],
    ['a 404 and a known path with a JSON answer', { status: 404, body: '{}' }, { status: 200, body: '{"user":{}}' }, null, null],
    ['a body that is not JSON and a known path that asks for a token', { status: 200, body: '<html>' }, refusesUnsigned, null, null],
  ])('accepts a server with %s, keeping authUrl %s', async (_name, config, known, authUrl, uploadUrl) => {
    answer = config;
    knownPath = known;
    await expect(state().useSelfHost(`http://127.0.0.1:${port}`)).resolves.toBe('ok');
    expect(state()).toMatchObject({ configured: true, authUrl, uploadUrl });
  });

  it.each([
    ['404 on every path', { status: 404, body: '{}' }],
    ['a web page on every path', { status: 200, body: '<!doctype html><p>hello' }],
    ['503 on every path', { status: 503, body: '{"message":"down"}' }],
  ])('refuses a server answering %s as no back office, storing nothing', async (_name, every) => {
    answer = every;
    await expect(state().useSelfHost(`http://127.0.0.1:${port}`)).resolves.toBe('not_a_server');
    expect(requests.map((r) => r.url)).toEqual(['/runtime-config', '/business/me']);
    expect(state()).toMatchObject({ mode: 'hosted', customApiUrl: null, configured: false });
  });

  it('refuses a server that cannot be reached, storing nothing', async () => {
    const closed = createServer();
    await new Promise<void>((resolve) => closed.listen(0, '127.0.0.1', resolve));
    const deadPort = (closed.address() as AddressInfo).port;
    await new Promise<void>((resolve) => closed.close(() => resolve()));
    await expect(state().useSelfHost(`http://127.0.0.1:${deadPort}`)).resolves.toBe('unreachable');
    expect(state()).toMatchObject({ mode: 'hosted', customApiUrl: null, configured: false });
  });

  it('gives up on a server that holds its answer, within the bound', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    try {
      answer = { status: 200, body: '{}', held: new Promise<void>(() => {}) };
      const pending = state().useSelfHost(`http://127.0.0.1:${port}`);
      await eventually(() => expect(requests).toHaveLength(1));
      vi.advanceTimersByTime(RUNTIME_CONFIG_TIMEOUT_MS);
      await expect(pending).resolves.toBe('unreachable');
      expect(state().configured).toBe(false);
    } finally {
      vi.useRealTimers();
    }
  });

  it('goes back to the server choice keeping the last address to start from', async () => {
    await state().useSelfHost(`http://127.0.0.1:${port}`);
    state().changeServer();
    expect(state()).toMatchObject({ configured: false, mode: 'self_host', customApiUrl: `http://127.0.0.1:${port}/` });
  });

  it.each([['ftp://127.0.0.1/', 'invalid'], ['127.0.0.1:8080', 'invalid'], ['   ', 'invalid']])('refuses %j and changes nothing', async (typed, verdict) => {
    await expect(state().useSelfHost(typed)).resolves.toBe(verdict);
    expect(state()).toMatchObject({ mode: 'hosted', customApiUrl: null, configured: false });
    expect(requests).toHaveLength(0);
  });

  it('inside the desktop shell refuses plain http to another machine, takes the local one', async () => {
    const calls = installShell();
    await expect(state().useSelfHost('http://10.0.0.5:8080')).resolves.toBe('insecure_remote');
    expect(state().configured).toBe(false);
    await expect(state().useSelfHost(`http://127.0.0.1:${port}`)).resolves.toBe('ok');
    expect(state().configured).toBe(true);
    // No sign-in address of its own: the window keeps to the configured sign-in.
    expect(calls).toEqual([['plugin:window|announce_sign_in_origin', { address: null }]]);
  });

  it('inside the desktop shell announces the chosen server\'s own sign-in address, and only that', async () => {
    const calls = installShell();
    answer = { status: 200, body: JSON.stringify({ urls: { auth: `http://127.0.0.1:${port}/signin` } }) };
    await expect(state().useSelfHost(`http://127.0.0.1:${port}`)).resolves.toBe('ok');
    state().useHosted();
    expect(calls).toEqual([
      ['plugin:window|announce_sign_in_origin', { address: `http://127.0.0.1:${port}/signin` }],
      ['plugin:window|announce_sign_in_origin', { address: null }],
    ]);
  });
});

describe('useHosted', () => {
  it('clears the addresses and marks the choice made', () => {
    useServerConfigStore.setState({ mode: 'self_host', customApiUrl: 'http://x/', authUrl: 'http://a', uploadUrl: 'u' });
    state().useHosted();
    expect(state()).toMatchObject({ mode: 'hosted', customApiUrl: null, authUrl: null, uploadUrl: null, configured: true });
  });
});
