import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { readFileSync } from 'node:fs';
import { join } from 'node:path';
import { browserSuite, OWNER, signInTerminal, until, WEB_DIST } from './harness.mjs';

// The scripts index.html loads; any other script is a lazily loaded screen chunk or one it imports.
const ENTRY_SCRIPTS = new Set(
  [...readFileSync(join(WEB_DIST, 'index.html'), 'utf8').matchAll(/(?:src|href)="(\/assets\/[^"]+\.js)"/g)].map((m) => m[1]),
);
const lazyChunk = (url) => url.pathname.startsWith('/assets/') && url.pathname.endsWith('.js') && !ENTRY_SCRIPTS.has(url.pathname);

// The seeded manager of the stand-in and her PIN.
const MANAGER = { name: 'Maya Okafor', pin: '4321' };

describe('boot from empty storage', () => {
  const env = browserSuite();

  it('passes the server choice, the sign-in page, the setup wizard and the PIN to the terminal frame', async () => {
    const { backoffice, browser } = env;
    const { page } = browser;
    await page.goto(`${backoffice.origin}/`);
    assert.equal(await page.evaluate(() => localStorage.length), 0);

    await page.getByRole('button', { name: /Self-hosted server/ }).click();
    await page.getByLabel('Server address').fill(backoffice.origin);
    await page.getByRole('button', { name: 'Continue' }).click();

    await page.waitForURL(`${backoffice.origin}/signin?redirect=pos`);
    await page.getByLabel('Email').fill(OWNER.email);
    await page.getByLabel('Password').fill(OWNER.password);
    await page.getByRole('button', { name: 'Sign in' }).click();

    // The one seeded location is taken at once; its one terminal is offered.
    await page.waitForURL(`${backoffice.origin}/`);
    await page.getByRole('button', { name: /Register 1/ }).click();
    const context = JSON.parse(await page.evaluate(() => localStorage.getItem('pos-terminal-context')));
    assert.deepEqual(context.state, { locationId: 1, terminalId: 1 });

    await page.getByRole('button', { name: new RegExp(`^${MANAGER.name}, Manager`) }).click();
    for (const digit of MANAGER.pin) await page.getByRole('button', { name: digit, exact: true }).click();

    await page.locator('.pos-business', { hasText: 'Harbour Lane Café' }).waitFor();
    await page.getByRole('region', { name: 'Catalogue' }).getByText('Flat White').first().waitFor();
    await page.getByRole('button', { name: 'End session' }).waitFor();
    const session = JSON.parse(await page.evaluate(() => localStorage.getItem('employee-session')));
    assert.equal(session.state.isActive, true);
    assert.equal(session.state.employee.name, MANAGER.name);

    // Ending the session returns to the PIN view, not further back.
    await page.getByRole('button', { name: 'End session' }).click();
    await page.getByText('Tap your name to sign in').waitFor();
    assert.deepEqual(browser.problems(), []);
  });
});

describe('the routed app', () => {
  const env = browserSuite({ setup: signInTerminal });

  it('sends a route of a switched-off feature to "/" without leaving it in the history', async () => {
    const { backoffice, browser } = env;
    const { page } = browser;
    await backoffice.fault({ path: '/pos/settings', status: 200, body: { settings: { businessProfile: 'retail', features: { kitchenDisplay: false } } } });
    await page.goto(`${backoffice.origin}/orders`);
    await page.getByRole('heading', { name: 'Orders' }).first().waitFor();
    await page.goto(`${backoffice.origin}/kds`);
    await page.waitForURL(`${backoffice.origin}/`);
    await page.goBack();
    await page.waitForURL(`${backoffice.origin}/orders`);
    assert.deepEqual(browser.problems(), []);
  });

  it('reloads once after a failed screen chunk and shows the fallback on the second failure', async () => {
    const { backoffice, browser } = env;
    const { page } = browser;
    const url = `${backoffice.origin}/orders?x=1`;
    await page.route(lazyChunk, (route) => route.abort('failed'));
    const loads = [];
    const onRequest = (request) => request.isNavigationRequest() && loads.push(request.url());
    page.on('request', onRequest);
    // Every navigation a document starts, recorded by that document: a reload announces itself
    // (the navigate event) within the call that starts it.
    await page.addInitScript(() => {
      window.__e2eNavigations = [];
      window.navigation.addEventListener('navigate', ({ navigationType, destination }) => window.__e2eNavigations.push(
        { navigationType, url: destination.url, sameDocument: destination.sameDocument },
      ));
    });
    await page.goto(url);
    // The reloaded document shows the fallback: it has handled the failure by then, in the same
    // task as it drew the fallback, and started no navigation of its own.
    const started = await until(
      () => page.evaluate(() => performance.getEntriesByType('navigation')[0]?.type === 'reload'
        && document.querySelector('[role="alert"] h2')?.textContent === 'Something went wrong'
        && window.__e2eNavigations).catch(() => false),
      'the fallback in the reloaded page',
    );
    // Neither a load nor another address: a history entry rewritten in place at this address (the
    // router stamping its index on it) changes nothing an operator could see.
    assert.deepEqual(started.filter((navigation) => !navigation.sameDocument || navigation.url !== url), []);
    await page.getByText(/Failed to fetch dynamically imported module/).waitFor();
    page.off('request', onRequest);
    // Loads of this address only: a navigation the previous test's page left under way may land here.
    assert.deepEqual(loads.filter((load) => load === url), [url, url]);
    assert.equal(await page.evaluate(() => sessionStorage.getItem('zorvu:dynamic-import-reload')), url);

    // A failed module stays failed in this document; with the chunk back, "Reload" loads the
    // terminal's first screen afresh rather than the failing address.
    await page.unroute(lazyChunk);
    await page.getByRole('button', { name: 'Reload' }).click();
    await page.waitForURL(`${backoffice.origin}/`);
    await page.getByRole('region', { name: 'Catalogue' }).waitFor();
    assert.deepEqual(browser.problems([/ERR_FAILED/, /Failed to fetch dynamically imported module/, /The above error occurred/]), []);
  });
});

describe('the pending-sync badge', () => {
  const env = browserSuite({ setup: signInTerminal });

  it('counts the queue entries and the queued writes, and reads "Offline" while offline', async () => {
    const { backoffice, browser } = env;
    const { page, context } = browser;
    // The server refuses the queued orders, so they stay in the queue while online.
    await backoffice.fault({ path: '/pos/orders', status: 503, body: { message: 'maintenance' } });
    // Entries and rows are made under the signed-in account: another account's would be counted apart.
    const order = (id, status) => ({
      id, queuedAt: new Date().toISOString(), retries: status === 'failed' ? 3 : 0, status, account: OWNER.userId,
      order: { branch_id: 1, terminal_id: 1, items: [{ product_id: 26, quantity: 1, unit_price: 3.5 }] },
      payment: { payment_method: 'cash', amount_paid: 3.5 },
    });
    await context.addInitScript((stored) => {
      if (!localStorage.getItem('pos-offline-queue')) localStorage.setItem('pos-offline-queue', stored);
    }, JSON.stringify({ state: { queue: [order('oq_1', 'pending'), order('oq_2', 'failed')] }, version: 0 }));

    await page.goto(`${backoffice.origin}/orders`);
    const badge = page.locator('.sync-pill');
    await until(async () => (await badge.textContent().catch(() => '')) === '2 pending sync', 'the badge to read 2');
    // The pending one is sent and refused before the connection drops: a send cut off by the
    // drop would be answered by the local-first layer and queued a second time. The start-up,
    // mount and account triggers may each have sent it by the time the test looks.
    await until(async () => {
      const { state } = JSON.parse(await page.evaluate(() => localStorage.getItem('pos-offline-queue')));
      return state.queue.some((e) => e.id === 'oq_1' && e.status === 'pending' && e.retries >= 1);
    }, 'the queued order to be refused');

    await context.setOffline(true);
    await until(async () => (await badge.textContent()) === 'Offline', 'the offline badge');
    // A write made while offline is queued in the local database; the live count includes it.
    await page.evaluate(async (account) => {
      const db = await new Promise((done, fail) => {
        const open = indexedDB.open('zorvu-pos');
        open.onsuccess = () => done(open.result);
        open.onerror = () => fail(open.error);
      });
      await new Promise((done, fail) => {
        const write = db.transaction('apiMutations', 'readwrite');
        write.objectStore('apiMutations').put({
          id: 'mut_1', method: 'post', url: '/pos/orders', requestBody: { branch_id: 1 }, optimisticResponse: { id: 'local_1' },
          status: 'pending', retries: 0, createdAt: Date.now(), updatedAt: Date.now(), account,
        });
        write.oncomplete = done;
        write.onerror = () => fail(write.error);
      });
      db.close();
    }, OWNER.userId);
    // Back online, the replay sends it, the server refuses it, and it stays counted as failed.
    await context.setOffline(false);
    await until(async () => (await badge.textContent()) === '3 pending sync', 'the badge to read 3', 15_000);
    // Whatever the screen fetches while the browser is offline fails, as it should.
    assert.deepEqual(browser.problems([/status of 503/, /ERR_INTERNET_DISCONNECTED/]), []);
  });
});

/**
 * Stands in for the shell's page-side object: records each command in the page
 * (window.__e2eShellCalls) and answers the updater's.
 */
function fakeShell({ appearLater = false } = {}) {
  const define = () => {
    class Channel {
      constructor(onmessage) {
        this.onmessage = onmessage;
      }
    }
    const pause = (ms) => new Promise((done) => setTimeout(done, ms));
    window.__e2eShellCalls = [];
    window.__ZORVU__ = {
      Channel,
      async invoke(command, args = {}) {
        window.__e2eShellCalls.push({ command, args: Object.fromEntries(Object.entries(args).filter(([, v]) => !(v instanceof Channel))) });
        if (command === 'plugin:updater|check') {
          return { rid: 7, currentVersion: '0.1.0', version: '0.2.0', date: '2026-12-01T00:00:00Z', body: 'Fixes', rawJson: {} };
        }
        if (command === 'plugin:updater|download_and_install') {
          await pause(400);
          args.onEvent.onmessage({ event: 'Started', data: { contentLength: 1000 } });
          for (const chunkLength of [400, 595, 5]) {
            await pause(400);
            args.onEvent.onmessage({ event: 'Progress', data: { chunkLength } });
          }
          await pause(400);
          return null;
        }
        return null;
      },
    };
  };
  // Every text a toast shows, in order, however briefly.
  const recordToasts = () => {
    window.__e2eToasts = [];
    new MutationObserver(() => {
      for (const toast of document.querySelectorAll('[data-sonner-toast]')) {
        const text = toast.textContent.trim();
        if (text && window.__e2eToasts.at(-1) !== text) window.__e2eToasts.push(text);
      }
    }).observe(document, { subtree: true, childList: true, characterData: true });
  };
  // A shell that turns up later appears when the test calls window.__e2eShowShell().
  const defineShell = appearLater ? `window.__e2eShowShell = ${define};` : `(${define})();`;
  return `(${recordToasts})();\n${defineShell}`;
}

describe('inside the desktop shell', () => {
  const env = browserSuite();

  it('installs an available update behind its progress toast and restarts', async () => {
    const { backoffice, browser } = env;
    const { page, context } = browser;
    await context.addInitScript({ content: fakeShell() });
    await page.goto(`${backoffice.origin}/`);
    await page.getByRole('heading', { name: 'Connect this terminal' }).waitFor();
    const calls = await until(
      () => page.evaluate(() => window.__e2eShellCalls.some((c) => c.command === 'plugin:process|restart') && window.__e2eShellCalls),
      'the restart',
      15_000,
    );
    // The page also tells the shell which sign-in origin it may go to; that is another test's.
    assert.deepEqual(calls.filter((c) => c.command !== 'plugin:window|announce_sign_in_origin'), [
      { command: 'plugin:updater|check', args: { timeout: 10000 } },
      { command: 'plugin:updater|download_and_install', args: { rid: 7 } },
      { command: 'plugin:process|restart', args: {} },
    ]);
    await page.getByText('Update installed. Restarting POS...').waitFor();
    assert.deepEqual(await page.evaluate(() => window.__e2eToasts), [
      'Installing Zorvu POS 0.2.0...',
      'Installing Zorvu POS 0.2.0... 40%',
      'Installing Zorvu POS 0.2.0... 99%',
      'Update installed. Restarting POS...',
    ]);
    assert.deepEqual(browser.problems(), []);
  });
});

describe('the first frame', () => {
  const env = browserSuite();

  it('draws the static first frame before any script and the app in its place once React renders', async () => {
    const { backoffice, browser } = env;
    const { page } = browser;
    const frame = page.locator('[data-first-frame]');
    await page.route('**/assets/*.js', (route) => route.abort());
    await page.goto(`${backoffice.origin}/`);
    await frame.getByText('Zorvu POS').waitFor();
    const logo = frame.locator('img[src="/logo.png"]');
    await until(() => logo.evaluate((img) => img.complete && img.naturalWidth > 0), 'the logo of the first frame to load');
    await page.unroute('**/assets/*.js');
    await page.reload();
    await page.getByRole('heading', { name: 'Connect this terminal' }).waitFor();
    assert.equal(await frame.count(), 0);
  });
});

describe('in a plain browser', () => {
  const env = browserSuite();

  it('makes no update check, even when a shell object turns up after start', async () => {
    const { backoffice, browser } = env;
    const { page, context } = browser;
    await context.addInitScript({ content: fakeShell({ appearLater: true }) });
    await page.goto(`${backoffice.origin}/`);
    await page.getByRole('heading', { name: 'Connect this terminal' }).waitFor();
    // The shell object turns up, and with it a timer of the check's delay (2.5 s): it runs after
    // any timer of that delay the app set when it started, so a check would have been made by then.
    await page.evaluate(() => {
      window.__e2eShowShell();
      setTimeout(() => { window.__e2eCheckDelayPassed = true; }, 2500);
    });
    const seen = await until(
      () => page.evaluate(() => window.__e2eCheckDelayPassed && { calls: window.__e2eShellCalls, toasts: window.__e2eToasts }),
      'the update check delay to pass',
    );
    assert.deepEqual(seen, { calls: [], toasts: [] });
    assert.deepEqual(browser.problems(), []);
  });
});
