// The local-first test page: built once per run, served by its own stand-in back office.
import { spawn, execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';

const web = resolve(import.meta.dirname, '../..');
export const PAGE_DIST = join(web, 'e2e/.dist/localfirst');
const BACKOFFICE = resolve(web, '../tools/backoffice/bin/backoffice');

export function buildPage() {
  execFileSync(join(web, 'node_modules/.bin/vite'), ['build', '--config', join(web, 'e2e/localfirst/vite.config.mjs')], { cwd: web, stdio: 'inherit' });
  if (!existsSync(join(PAGE_DIST, 'index.html'))) throw new Error('the local-first test page did not build');
}

/** The stand-in serving the test page on the same loopback origin as its API. */
export async function startPageServer() {
  const child = spawn(BACKOFFICE, ['--port', '0', '--web-dist', PAGE_DIST], { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = createInterface({ input: child.stdout });
  const origin = await new Promise((done, fail) => {
    child.once('exit', (code) => fail(new Error(`backoffice exited with ${code}`)));
    lines.once('line', (line) => {
      const match = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(line);
      if (match) done(match[1]);
      else fail(new Error(`unexpected backoffice output: ${line}`));
    });
  });
  const control = async (method, path, body) => {
    const reply = await fetch(origin + path, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return reply.json();
  };
  return {
    origin,
    control,
    journal: () => control('GET', '/_control/journal'),
    clearJournal: () => control('DELETE', '/_control/journal'),
    token: async () => (await control('GET', '/_control/token?email=owner%40harbourlane.test')).token,
    stop: () =>
      new Promise((done) => {
        if (child.exitCode !== null) return done();
        child.once('exit', () => done());
        child.kill('SIGTERM');
      }),
  };
}

/** A signed-in self-hosted terminal in the profile, without going through the pages. */
export async function signIn(context, server) {
  await context.addCookies([{ name: 'token', value: await server.token(), url: server.origin }]);
  const state = { mode: 'self_host', customApiUrl: `${server.origin}/`, authUrl: `${server.origin}/signin`, uploadUrl: null, configured: true };
  await context.addInitScript(([origin, stored]) => {
    // New pages start on about:blank, which has no storage.
    if (location.origin === origin && !localStorage.getItem('pos-server-config')) localStorage.setItem('pos-server-config', stored);
  }, [server.origin, JSON.stringify({ state, version: 0 })]);
}
