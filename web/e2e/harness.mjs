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
// A test (with its own set-up) still running after this is stuck: the file ends, naming it. A
// machine loaded twenty times over its cores has taken close to five minutes for a long test.
const TEST_WATCHDOG_MS = 600_000;
// Playwright's own bound on each action and wait (30 s unless told): it only names a step that
// does not end, and a loaded machine takes far longer than a quiet one for some.
const STEP_MS = 120_000;

export const OWNER = { email: 'owner@harbourlane.test', password: 'harbour-lane', userId: '100' };

// Every stand-in still running is killed when the process ends, however it ends.
const children = new Set();
process.on('exit', () => {
  for (const child of children) child.kill('SIGKILL');
});

// The test running now, and the last one that ended: a close that gets stuck is reported with
// the test whose browser it was.
let runningTest = null;
let lastTest = null;
const openBrowsers = new Set();

if (process.env.NODE_TEST_CONTEXT) {
  let watchdog;
  beforeEach((t) => {
    runningTest = t.name;
    watchdog = setTimeout(() => {
      process.stderr.write(`e2e: "${t.name}" is still running after ${TEST_WATCHDOG_MS / 1000} s; stopping this file\n`);
      process.exit(1);
    }, TEST_WATCHDOG_MS);
  });
  afterEach((t) => {
    clearTimeout(watchdog);
    runningTest = null;
    lastTest = t.name;
    for (const browser of openBrowsers) browser.lastTest = t.name;
  });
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

// The file's Chromium, started with the first browser asked for and closed once no browser has
// been in use for a while, so that a script outside the test runner ends too. One whose context or
// page would not close is retired: the next browser starts a fresh one, and the retired one is
// ended (killed) as soon as no browser on it is still in use.
const CHROMIUM_IDLE_MS = 5_000;
const CHROMIUM_CLOSE_MS = 15_000;
const CONTEXT_CLOSE_MS = 60_000;
const PAGE_CLOSE_MS = 30_000;
const CHROMIUM_ARGS = ['--no-sandbox', '--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
const chromiums = new Set();
let currentChromium;
let idleTimer;

/** How the work ended within `ms`: "done", "failed: <why>", or "late". */
async function within(work, ms) {
  let timer;
  const late = new Promise((done) => {
    timer = setTimeout(() => done('late'), ms);
  });
  try {
    return await Promise.race([work.then(() => 'done', (error) => `failed: ${error?.message ?? error}`), late]);
  } finally {
    clearTimeout(timer);
  }
}

function sharedChromium() {
  clearTimeout(idleTimer);
  if (currentChromium) return currentChromium;
  const entry = { users: 0, retired: false };
  entry.started = (async () => {
    const server = await chromium.launchServer({
      executablePath: '/usr/bin/chromium', headless: true, host: '127.0.0.1', port: 0, args: CHROMIUM_ARGS, timeout: STEP_MS,
    });
    entry.server = server;
    return chromium.connect(server.wsEndpoint(), { timeout: STEP_MS });
  })();
  entry.started.catch(() => {
    if (currentChromium === entry) currentChromium = undefined;
    void endChromium(entry, { kill: true });
  });
  chromiums.add(entry);
  currentChromium = entry;
  return entry;
}

/** Ends one Chromium: closed when it answers in time, else (or when asked to) killed. */
async function endChromium(entry, { kill = false } = {}) {
  chromiums.delete(entry);
  if (currentChromium === entry) currentChromium = undefined;
  const closed = !kill && (await within(entry.started.then(() => entry.server.close()), CHROMIUM_CLOSE_MS)) === 'done';
  if (!closed) await within(entry.server?.kill() ?? Promise.resolve(), CHROMIUM_CLOSE_MS);
}

function releaseChromium(entry) {
  entry.users -= 1;
  if (entry.users > 0) return;
  if (entry.retired) {
    void endChromium(entry, { kill: true });
    return;
  }
  clearTimeout(idleTimer);
  idleTimer = setTimeout(closeChromium, CHROMIUM_IDLE_MS);
}

async function closeChromium() {
  clearTimeout(idleTimer);
  await Promise.all([...chromiums].map((entry) => endChromium(entry, { kill: entry.retired })));
}

/** A close that did not end in time: said with the test it belongs to, and its Chromium retired. */
function leftBehind(browser, what) {
  const test = runningTest !== null && browser.openedIn === runningTest ? runningTest : (browser.lastTest ?? runningTest ?? lastTest);
  const file = process.argv[1] ? process.argv[1].split('/').pop() : 'e2e';
  process.stderr.write(`e2e: ${file}: ${test ? `"${test}"` : 'a suite set-up'} left behind ${what}; its Chromium is ended and the next test gets a fresh one\n`);
  browser.chromium.retired = true;
  if (currentChromium === browser.chromium) currentChromium = undefined;
}

function closeFailure(ended, ms) {
  return ended === 'late' ? `did not close within ${ms / 1000} s` : `failed to close (${ended.slice('failed: '.length)})`;
}

/**
 * A fresh browser context (its own cookies, storage and IndexedDB, like a fresh profile) on the
 * file's Chromium, with one page open, watching every page it opens. `closeWithinMs` bounds its
 * close (the harness's own test shortens it).
 */
export async function launchBrowser({ closeWithinMs = CONTEXT_CLOSE_MS } = {}) {
  const entry = sharedChromium();
  entry.users += 1;
  let context;
  try {
    context = await (await entry.started).newContext({ viewport: { width: 1280, height: 800 } });
    context.setDefaultTimeout(STEP_MS);
  } catch (error) {
    releaseChromium(entry);
    throw error;
  }
  const record = { chromium: entry, openedIn: runningTest, lastTest: null };
  openBrowsers.add(record);
  const problems = [];
  await context.exposeBinding('__e2eReportViolation', (_source, text) => problems.push(`policy violation: ${text}`));
  await context.addInitScript(() => {
    document.addEventListener('securitypolicyviolation', (event) => {
      window.__e2eReportViolation(`${event.violatedDirective} blocked ${event.blockedURI || 'inline'} in ${event.sourceFile || event.documentURI}`);
    });
  });
  let pageStuck = false;
  const watch = (page) => {
    page.on('console', (message) => {
      if (message.type() === 'error') problems.push(`console error: ${message.text()}`);
    });
    page.on('pageerror', (error) => problems.push(`page error: ${error.message}`));
    // A page close that never returns would hold the test until the file's watchdog: it is
    // given up on, and the context goes with its Chromium.
    const closePage = page.close.bind(page);
    page.close = async (options) => {
      const url = page.url();
      const ended = await within(closePage(options), PAGE_CLOSE_MS);
      if (ended === 'done') return;
      pageStuck = true;
      leftBehind(record, `a page (${url}) that ${closeFailure(ended, PAGE_CLOSE_MS)}`);
    };
  };
  context.on('page', watch);
  const page = await context.newPage();
  let closed = false;
  return {
    context,
    page,
    /** The Chromium process the context lives in. */
    chromiumProcess: () => entry.server.process(),
    /** Problems seen so far, without clearing them. */
    pending: () => [...problems],
    /** Problems seen so far, less those the test expects; clears the list. */
    problems(expected = []) {
      const left = problems.filter((text) => !expected.some((pattern) => pattern.test(text)));
      problems.length = 0;
      return left;
    },
    /**
     * Closes the context. One that does not close in time (or fails to) is abandoned with its
     * Chromium and reported, without failing the test: what the test checked has been checked.
     */
    close: async () => {
      if (closed) return;
      closed = true;
      openBrowsers.delete(record);
      const urls = context.pages().map((open) => open.url()).join(', ');
      try {
        const ended = pageStuck ? 'done' : await within(context.close(), closeWithinMs);
        if (ended !== 'done') leftBehind(record, `a browser context (pages: ${urls || 'none'}) that ${closeFailure(ended, closeWithinMs)}`);
      } finally {
        releaseChromium(entry);
      }
    },
  };
}

/**
 * Waits until the check passes (polling), or fails with what it was waiting for. The bound only
 * names a stuck wait: a shared CI machine can be slow by a factor of ten or more.
 */
export async function until(check, what, ms = STEP_MS, shown = undefined) {
  const end = Date.now() + ms;
  for (;;) {
    const result = await check();
    if (result) return result;
    if (Date.now() > end) {
      // What the screen showed instead, so a failure on a loaded machine can be read afterwards.
      const seen = shown ? await shown().catch((error) => `(unreadable: ${error.message})`) : undefined;
      throw new Error(`timed out waiting for ${what}${seen === undefined ? '' : `; shown: ${JSON.stringify(seen)}`}`);
    }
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
