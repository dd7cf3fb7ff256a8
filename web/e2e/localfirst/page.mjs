// The local-first test page: built once per run, served by its own stand-in back office.
import { execFileSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { join, resolve } from 'node:path';
import { startBackoffice } from '../harness.mjs';

const web = resolve(import.meta.dirname, '../..');
export const PAGE_DIST = join(web, 'e2e/.dist/localfirst');

export function buildPage() {
  execFileSync(join(web, 'node_modules/.bin/vite'), ['build', '--config', join(web, 'e2e/localfirst/vite.config.mjs')], { cwd: web, stdio: 'inherit' });
  if (!existsSync(join(PAGE_DIST, 'index.html'))) throw new Error('the local-first test page did not build');
}

/** The stand-in serving the test page on the same loopback origin as its API. */
export function startPageServer() {
  return startBackoffice(PAGE_DIST);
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
