// End-to-end harness: the stand-in back office serving the built web half on loopback, and
// Debian's Chromium driven headless, one per test file, with a fresh context (cookies, storage,
// IndexedDB) per browser handed out. Every page is watched: a content security policy violation,
// an uncaught error or a console error fails the test unless the test names it as expected.
import { spawn } from 'node:child_process';
import { join, resolve } from 'node:path';
import { createInterface } from 'node:readline';
import { after, afterEach, before, beforeEach } from 'node:test';
import { chromium } from 'playwright-core';

const root = resolve(import.meta.dirname, '../..');
export const WEB_DIST = join(root, 'web/dist');
const BACKOFFICE = join(root, 'tools/backoffice/bin/backoffice');
// `make test-web-e2e` bundles the stand-in once per run (tools/backoffice/bin/bundle.mjs); a file
// run on its own starts the TypeScript sources.
const BACKOFFICE_BUNDLE = process.env.ZORVU_BACKOFFICE_BUNDLE;
// Generous: seven files start theirs at once on a machine that may be loaded far past its cores.
const BACKOFFICE_START_MS = 60_000;
const BACKOFFICE_STOP_MS = 10_000;
// A test (with its own set-up) still running after this is stuck: the file ends, naming it.
const TEST_WATCHDOG_MS = 300_000;

export const OWNER = { email: 'owner@harbourlane.test', password: 'harbour-lane', userId: '100' };

// Every stand-in still running is killed when the process ends, however it ends.
const children = new Set();
process.on('exit', () => {
  for (const child of children) child.kill('SIGKILL');
});

if (process.env.NODE_TEST_CONTEXT) {
  let watchdog;
  beforeEach((t) => {
    watchdog = setTimeout(() => {
      process.stderr.write(`e2e: "${t.name}" is still running after ${TEST_WATCHDOG_MS / 1000} s; stopping this file\n`);
      process.exit(1);
    }, TEST_WATCHDOG_MS);
  });
  afterEach(() => clearTimeout(watchdog));
  after(closeChromium);
}

/** Starts the stand-in on a free loopback port (`options` are more of its options); resolves with its origin and a stop action. */
export async function startBackoffice(webDist = WEB_DIST, options = []) {
  const [command, ...args] = BACKOFFICE_BUNDLE ? [process.execPath, BACKOFFICE_BUNDLE] : [BACKOFFICE];
  const child = spawn(command, [...args, '--port', '0', '--web-dist', webDist, ...options], { stdio: ['ignore', 'pipe', 'inherit'] });
  children.add(child);
  const exited = new Promise((done) => {
    child.once('exit', done);
    child.once('error', done);
  }).then(() => children.delete(child));
  const lines = createInterface({ input: child.stdout });
  let origin;
  try {
    origin = await new Promise((done, fail) => {
      const timer = setTimeout(() => fail(new Error(`backoffice did not start within ${BACKOFFICE_START_MS / 1000} s`)), BACKOFFICE_START_MS);
      child.once('error', (error) => fail(new Error(`backoffice did not start: ${error.message}`)));
      child.once('exit', (code, signal) => fail(new Error(`backoffice exited with ${code ?? signal} before it listened`)));
      lines.once('line', (line) => {
        clearTimeout(timer);
        const match = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(line);
        if (match) done(match[1]);
        else fail(new Error(`unexpected backoffice output: ${line}`));
      });
    });
  } catch (error) {
    child.kill('SIGKILL');
    await exited;
    throw error;
  }
  // Lines after the first are nobody's business, but the pipe must not fill up.
  lines.on('line', () => {});
  const control = async (method, path, body) => {
    const reply = await fetch(origin + path, {
      method,
      headers: body === undefined ? {} : { 'content-type': 'application/json' },
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    return reply.json();
  };
  const held = async () => (await control('GET', '/_control/faults/held')).held;
  return {
    origin,
    control,
    journal: () => control('GET', '/_control/journal'),
    clearJournal: () => control('DELETE', '/_control/journal'),
    fault: (spec) => control('POST', '/_control/faults', spec),
    /** How many requests a `hold` fault holds now. */
    held,
    /** Waits until `count` requests are held. */
    whenHeld: (count, what) => until(async () => (await held()) === count, what),
    /** Held requests go on, and no fault holds one after. */
    release: () => control('POST', '/_control/faults/release', {}),
    push: (topic, event) => control('POST', '/_control/push', { topic, event }),
    sockets: () => control('GET', '/_control/sockets'),
    dropSockets: () => control('POST', '/_control/drop-sockets', {}),
    token: async (email = OWNER.email) => (await control('GET', `/_control/token?email=${encodeURIComponent(email)}`)).token,
    /** Stops it with SIGTERM, and kills it when it has not ended in time. */
    stop: async () => {
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        const timer = setTimeout(() => child.kill('SIGKILL'), BACKOFFICE_STOP_MS);
        await exited;
        clearTimeout(timer);
      }
    },
  };
}

// The file's one Chromium, started with the first browser asked for. Closed once no browser has
// been in use for a while, so that a script outside the test runner ends too.
let chromiumProcess;
let browsersInUse = 0;
let idleTimer;
const CHROMIUM_IDLE_MS = 5_000;
const CONTEXT_CLOSE_MS = 60_000;

function sharedChromium() {
  clearTimeout(idleTimer);
  chromiumProcess ??= chromium
    .launch({
      executablePath: '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'],
    })
    .catch((error) => {
      chromiumProcess = undefined;
      throw error;
    });
  return chromiumProcess;
}

function releaseChromium() {
  browsersInUse -= 1;
  if (browsersInUse > 0) return;
  clearTimeout(idleTimer);
  idleTimer = setTimeout(closeChromium, CHROMIUM_IDLE_MS);
}

async function closeChromium() {
  clearTimeout(idleTimer);
  const closing = chromiumProcess;
  chromiumProcess = undefined;
  await closing?.then((browser) => browser.close()).catch(() => {});
}

/**
 * A fresh browser context (its own cookies, storage and IndexedDB, like a fresh profile) on the
 * file's Chromium, with one page open, watching every page it opens.
 */
export async function launchBrowser() {
  browsersInUse += 1;
  let context;
  try {
    context = await (await sharedChromium()).newContext({ viewport: { width: 1280, height: 800 } });
  } catch (error) {
    releaseChromium();
    throw error;
  }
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
  context.on('page', watch);
  const page = await context.newPage();
  let closed = false;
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
      if (closed) return;
      closed = true;
      // A close that never returns would hold the file until its time-out; fail it by name.
      let timer;
      const stuck = new Promise((_, reject) => {
        timer = setTimeout(() => reject(new Error(`the browser context did not close within ${CONTEXT_CLOSE_MS} ms`)), CONTEXT_CLOSE_MS);
      });
      try {
        await Promise.race([context.close(), stuck]);
      } finally {
        clearTimeout(timer);
        releaseChromium();
      }
    },
  };
}

/**
 * Waits until the check passes (polling), or fails with what it was waiting for. The bound only
 * names a stuck wait: a shared CI machine can be slow by a factor of ten or more.
 */
export async function until(check, what, ms = 60_000) {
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
  after(() => closeAll(suite));
  return suite;
}

/** Closes the suite's browser and stops its stand-in, even when closing the browser fails. */
async function closeAll(suite) {
  try {
    await suite.browser?.close();
  } finally {
    await suite.backoffice?.stop();
  }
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
  after(() => closeAll(suite));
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
