// End-to-end harness: the stand-in back office serving the built web half on loopback, and
// Debian's Chromium driven headless with a fresh profile. Every page is watched: a content
// security policy violation, an uncaught error or a console error fails the test unless the
// test names it as expected.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { after, before, beforeEach } from 'node:test';
import { chromium } from 'playwright-core';

const root = resolve(import.meta.dirname, '../..');
export const WEB_DIST = join(root, 'web/dist');
const BACKOFFICE = join(root, 'tools/backoffice/bin/backoffice');

export const OWNER = { email: 'owner@harbourlane.test', password: 'harbour-lane', userId: '100' };

/** Starts the stand-in on a free loopback port; resolves with its origin and a stop action. */
export async function startBackoffice(webDist = WEB_DIST) {
  const child = spawn(BACKOFFICE, ['--port', '0', '--web-dist', webDist], { stdio: ['ignore', 'pipe', 'inherit'] });
  const lines = createInterface({ input: child.stdout });
  const origin = await new Promise((done, fail) => {
    const timer = setTimeout(() => fail(new Error('backoffice did not start')), 15_000);
    child.once('exit', (code) => fail(new Error(`backoffice exited with ${code}`)));
    lines.once('line', (line) => {
      clearTimeout(timer);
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
    fault: (spec) => control('POST', '/_control/faults', spec),
    push: (topic, event) => control('POST', '/_control/push', { topic, event }),
    sockets: () => control('GET', '/_control/sockets'),
    dropSockets: () => control('POST', '/_control/drop-sockets', {}),
    token: async (email = OWNER.email) => (await control('GET', `/_control/token?email=${encodeURIComponent(email)}`)).token,
    stop: () =>
      new Promise((done) => {
        if (child.exitCode !== null) return done();
        child.once('exit', () => done());
        child.kill('SIGTERM');
      }),
  };
}

/** Chromium with a fresh profile, watching every page it opens. */
export async function launchBrowser() {
  const profile = mkdtempSync(join(tmpdir(), 'zorvu-e2e-profile-'));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    viewport: { width: 1280, height: 800 },
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      '--no-first-run',
    ],
  });
  const problems = [];
  await context.exposeBinding('__e2eReportViolation', (_source, text) => problems.push(`policy violation: ${text}`));
  await context.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      window.__e2eReportViolation(`${event.violatedDirective} blocked ${event.blockedURI || 'inline'} in ${event.sourceFile || event.documentURI}`);
    });
  });
  const watch = (page) => {
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
  };
  context.pages().forEach(watch);
  context.on('page', watch);
  const page = context.pages()[0] ?? (await context.newPage());
  return {
    context,
    page,
    /** Problems seen so far, without clearing them. */
    pending: () => [...problems],
    /** Problems seen so far, less those the test expects; clears the list. */
    problems(expected = []) {
      const left = problems.filter((text) => !expected.some((pattern) => pattern.test(text)));
      problems.length = 0;
      return left;
    },
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

/** Waits until the check passes (polling), or fails with what it was waiting for. */
export async function until(check, what, ms = 20_000) {
  const end = Date.now() + ms;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

/** Puts a signed-in, self-hosted terminal into the profile without going through the pages. */
export async function signInDirectly(browser, backoffice) {
  const token = await backoffice.token();
  await browser.context.addCookies([{ name: 'token', value: token, url: backoffice.origin }]);
  const state = { mode: 'self_host', customApiUrl: `${backoffice.origin}/`, authUrl: `${backoffice.origin}/signin`, uploadUrl: null, configured: true };
  await browser.context.addInitScript((stored) => {
    if (!localStorage.getItem('pos-server-config')) localStorage.setItem('pos-server-config', stored);
  }, JSON.stringify({ state, version: 0 }));
  return token;
}

/** Puts a registered terminal with a signed-in manager into the profile (after signInDirectly). */
export async function signInOperatorDirectly(browser) {
  const employee = {
    id: '201', posUserId: '201', locationId: 1, name: 'Maya Okafor', role: 'manager',
    capabilities: { canVoid: true, canRefund: true, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 100 },
  };
  await browser.context.addInitScript((stored) => {
    for (const [name, value] of Object.entries(stored)) if (!localStorage.getItem(name)) localStorage.setItem(name, value);
  }, {
    'pos-terminal-context': JSON.stringify({ state: { locationId: 1, terminalId: 1 }, version: 0 }),
    'employee-session': JSON.stringify({ state: { employee, isActive: true }, version: 0 }),
  });
}

/** A suite `setup`: the signed-in terminal with a manager on duty. */
export async function signInTerminal({ backoffice, browser }) {
  await signInDirectly(browser, backoffice);
  await signInOperatorDirectly(browser);
}

/**
 * One stand-in back office and one browser for a whole describe, closed after it; `setup`
 * runs once, after both have started. Read `backoffice` and `browser` inside the tests.
 */
export function browserSuite({ setup } = {}) {
  const suite = { backoffice: undefined, browser: undefined };
  before(async () => {
    suite.backoffice = await startBackoffice();
    suite.browser = await launchBrowser();
    await setup?.(suite);
  });
  after(async () => {
    await suite.browser?.close();
    await suite.backoffice?.stop();
  });
  return suite;
}

/**
 * The usual suite fixture, set up from inside a describe: one stand-in back office for the
 * suite, and before each test a reset back office and a fresh browser signed in to it (with a
 * manager on duty unless `operator` is false), then the suite's own `setup`. Read its members
 * inside the tests: `backoffice`, `browser`, `token`, and `api(method, path, body)`, which calls
 * the back office with the account's token and answers the parsed reply.
 */
export function signedInSuite({ operator = true, setup } = {}) {
  const suite = {
    backoffice: undefined,
    browser: undefined,
    token: undefined,
    async api(method, path, body) {
      const reply = await fetch(suite.backoffice.origin + path, {
        method,
        headers: { authorization: `Bearer ${suite.token}`, ...(body === undefined ? {} : { 'content-type': 'application/json' }) },
        body: body === undefined ? undefined : JSON.stringify(body),
      });
      return reply.json();
    },
  };
  before(async () => {
    suite.backoffice = await startBackoffice();
  });
  after(async () => {
    await suite.browser?.close();
    await suite.backoffice?.stop();
  });
  beforeEach(async () => {
    await suite.browser?.close();
    await suite.backoffice.control('POST', '/_control/reset', {});
    suite.browser = await launchBrowser();
    suite.token = await signInDirectly(suite.browser, suite.backoffice);
    if (operator) await signInOperatorDirectly(suite.browser);
    await setup?.(suite);
  });
  return suite;
}
