// Prints the boot figures of the web half and their ratios against the budgets:
//   core bundle (the entry script, its preloads and the core style sheet) <= 250 KB brotli;
//   navigation to the interactive PIN screen <= 1.5 x a static page of the same origin.
// Both pages come from the stand-in back office on loopback, with the HTTP cache off and on.
import { spawn } from 'node:child_process';
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { createInterface } from 'node:readline';
import { brotliCompressSync, constants } from 'node:zlib';
import { launchBrowser, signInDirectly, startBackoffice, WEB_DIST } from '../../web/e2e/harness.mjs';
import { record } from '../figures.mjs';

const RUNS = Number(process.env.BOOT_BENCH_RUNS ?? 15);
const CORE_BUDGET = 250 * 1024;
const TIME_BUDGET = 1.5;

// Each library that loads after the PIN screen, by a text only its own code holds.
const LATER = [
  ['telemetry SDKs', /posthog|@sentry|sentry\.io/],
  ['database library', /DexieError/],
  ['toaster', /data-sonner-toaster/],
  ['markdown renderer', /micromark/],
];

const brotli = (bytes) => brotliCompressSync(bytes, { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
const kb = (n) => `${(n / 1024).toFixed(1)} KB`;

function files(dir) {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    return statSync(path).isDirectory() ? files(path) : [path];
  });
}

function sizes() {
  const page = readFileSync(join(WEB_DIST, 'index.html'), 'utf8');
  const core = [...page.matchAll(/(?:src|href)="(\/assets\/[^"]+\.(?:js|css))"/g)].map((m) => m[1]);
  const coreBytes = core.map((path) => brotli(readFileSync(join(WEB_DIST, path))));
  const all = files(WEB_DIST);
  const allBytes = all.reduce((sum, path) => sum + brotli(readFileSync(path)), 0);
  // What the PIN screen does not need belongs in chunks of its own, loaded later.
  const texts = core.map((path) => readFileSync(join(WEB_DIST, path), 'utf8'));
  const eager = LATER.filter(([, mark]) => texts.some((text) => mark.test(text))).map(([name]) => name);
  return { core, coreBytes, coreTotal: coreBytes.reduce((a, b) => a + b, 0), allCount: all.length, allBytes, eager };
}

/** A copy of the build with one static page beside it, the floor of the timing. */
function distWithStaticPage() {
  const dir = mkdtempSync(join(tmpdir(), 'zorvu-boot-bench-'));
  cpSync(WEB_DIST, dir, { recursive: true });
  writeFileSync(join(dir, 'static.html'), '<!doctype html><html lang="en"><head><meta charset="UTF-8"><title>Zorvu POS</title></head>'
    + '<body><h1 id="ready">Tap your name to sign in</h1></body></html>');
  return dir;
}

async function startOn(dist) {
  const child = spawn(join(import.meta.dirname, '../../tools/backoffice/bin/backoffice'), ['--port', '0', '--web-dist', dist], { stdio: ['ignore', 'pipe', 'inherit'] });
  const line = await new Promise((done) => createInterface({ input: child.stdout }).once('line', done));
  const origin = /listening on (http:\/\/127\.0\.0\.1:\d+)/.exec(line)?.[1];
  if (!origin) throw new Error(`backoffice: ${line}`);
  return { origin, stop: () => child.kill('SIGTERM') };
}

// In the page: the time since navigation start at which the target is in the document,
// usable, and a frame has been painted with it.
const WATCH = () => {
  const target = () => {
    if (location.pathname === '/static.html') return document.getElementById('ready');
    const tile = document.querySelector('.signin-tile');
    return tile && !tile.disabled ? tile : null;
  };
  window.__ready = new Promise((done) => {
    const check = () => {
      if (!target()) return false;
      requestAnimationFrame(() => setTimeout(() => done(performance.now()), 0));
      return true;
    };
    const observer = new MutationObserver(() => check() && observer.disconnect());
    observer.observe(document, { subtree: true, childList: true, attributes: true });
  });
};

const median = (list) => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)];

async function timings(cacheDisabled) {
  const dist = distWithStaticPage();
  const server = await startOn(dist);
  const browser = await launchBrowser();
  try {
    // A signed-in account and a registered terminal with nobody signed in: the gate shows the PIN view.
    const control = { origin: server.origin, token: async () => (await (await fetch(`${server.origin}/_control/token?email=owner%40harbourlane.test`)).json()).token };
    await signInDirectly(browser, control);
    await browser.context.addInitScript(() => {
      if (!localStorage.getItem('pos-terminal-context')) localStorage.setItem('pos-terminal-context', JSON.stringify({ state: { locationId: 1, terminalId: 1 }, version: 0 }));
    });
    await browser.context.addInitScript(WATCH);
    const session = await browser.context.newCDPSession(browser.page);
    await session.send('Network.setCacheDisabled', { cacheDisabled });
    const load = async (path) => {
      await browser.page.goto(`${server.origin}${path}`);
      return browser.page.evaluate(() => window.__ready);
    };
    await load('/static.html');
    await load('/');
    const pin = [];
    const floor = [];
    for (let i = 0; i < RUNS; i += 1) {
      floor.push(await load('/static.html'));
      pin.push(await load('/'));
    }
    const problems = browser.problems();
    if (problems.length) throw new Error(`the pages reported problems:\n${problems.join('\n')}`);
    const ratios = pin.map((ms, i) => ms / floor[i]);
    return { pin: median(pin), floor: median(floor), ratios };
  } finally {
    await browser.close();
    server.stop();
    rmSync(dist, { recursive: true, force: true });
  }
}

const size = sizes();
console.log('core bundle (brotli, quality 11):');
size.core.forEach((path, i) => console.log(`  ${path.padEnd(40)} ${kb(size.coreBytes[i])}`));
console.log(`  total ${kb(size.coreTotal)}  budget ${kb(CORE_BUDGET)}  ratio ${(size.coreTotal / CORE_BUDGET).toFixed(2)}`);
console.log(`everything built: ${size.allCount} files, ${kb(size.allBytes)} brotli`);
console.log(`telemetry SDKs in the core bundle: ${size.eager.includes('telemetry SDKs') ? 'yes' : 'none'}`);
console.log(`libraries loaded later, yet in the core bundle: ${size.eager.length ? size.eager.join(', ') : 'none'}`);

// Cold: every file fetched and compiled again; warm: the HTTP cache and its compiled code kept.
for (const [label, cacheDisabled, key] of [['HTTP cache off', true, 'pin-screen-cold'], ['HTTP cache on', false, 'pin-screen-warm']]) {
  const time = await timings(cacheDisabled);
  console.log(`time to show (median of ${RUNS}, ${label}, loopback):`);
  console.log(`  static page of the same origin  ${time.floor.toFixed(1)} ms`);
  console.log(`  interactive PIN screen          ${time.pin.toFixed(1)} ms`);
  const ratio = median(time.ratios);
  const range = `${Math.min(...time.ratios).toFixed(2)}..${Math.max(...time.ratios).toFixed(2)}`;
  const met = record({
    key, measured: `${time.pin.toFixed(0)} ms`, peer: `static page ${time.floor.toFixed(0)} ms`, ratios: time.ratios, goal: TIME_BUDGET,
  });
  console.log(`  ratio ${ratio.toFixed(2)} (${range}, pairs alternating)  goal <= ${TIME_BUDGET.toFixed(2)} ${met ? 'MET' : 'NOT MET'}`);
}
