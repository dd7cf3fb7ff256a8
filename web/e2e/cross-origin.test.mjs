import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startBackoffice, until, WEB_DIST } from './harness.mjs';
import { queuedWrites, seed, stored } from './sales.mjs';

// The page on one loopback origin, the API on another, as from the desktop program: every call
// is cross-origin and pre-flighted. Two Espressos at 2.80 with 10 % tax: 5.60 + 0.56.
const TOTAL = 6.16;
const REFUSAL = 'Menu item 1 is no longer sold here';
const EXPECTED = [/Failed to load resource/, /net::ERR_/, /status of (422|503)/, /CORS policy/, /Access-Control/];
const SALES = 25;
/** Of them, the sales whose create the back office answered with a refusal while they were rung up. */
const ANSWERED = 5;
const CREATE = { path: '/pos/orders', method: 'POST' };
const PAYMENT = { path: '/pos/orders/*', method: 'POST' };

const nudge = (page) => page.evaluate(() => window.dispatchEvent(new Event('zorvu-local-first-sync')));

/** Two Espressos rung up on the terminal screen and taken in cash, 10 received. */
async function ringCashSale(page, origin) {
  await page.goto(`${origin}/`);
  const panel = page.getByRole('complementary', { name: 'Current order' });
  const espresso = page.getByRole('button', { name: /^Espresso/ });
  await espresso.click();
  await espresso.click();
  await panel.getByRole('button', { name: `Charge $${TOTAL}` }).click();
  await page.getByRole('button', { name: 'Cash' }).click();
  await page.getByLabel('Amount received').fill('10');
  await page.getByRole('button', { name: `Confirm Payment · $${TOTAL}` }).click();
  await page.waitForURL(/\/receipt$/);
}

/** Each order on the back office as its status, total and number of payments. */
async function landed(call) {
  const { orders } = await call('GET', '/pos/orders?page_size=200');
  return orders.map((order) => [order.status, order.total, order.payments.length]);
}

const ORPHAN = JSON.stringify(['pending', TOTAL, 0]);

/**
 * The paid orders, each one sale paid once. Without the key the back office cannot tell a
 * repeat: a create the reload cut after it was applied is sent again and leaves an unpaid copy
 * (the README's limit); anything else besides the paid orders is a fault.
 */
async function paidOnce(call, listed) {
  const orders = await landed(call);
  const others = orders.filter(([status]) => status !== 'paid');
  assert.deepEqual(listed ? others : others.filter((order) => JSON.stringify(order) !== ORPHAN), [], 'only paid orders, but for an unpaid copy of a create cut without the key');
  return orders.filter(([status]) => status === 'paid');
}

for (const listed of [true, false]) {
  describe(`a back office on another origin, Idempotency-Key ${listed ? 'in' : 'not in'} its CORS allow-list`, () => {
    let web;
    let api;
    let token;
    const call = async (method, path) => (await fetch(api.origin + path, { method, headers: { authorization: `Bearer ${token}` } })).json();
    before(async () => {
      web = await startBackoffice();
      api = await startBackoffice(WEB_DIST, ['--allow-origin', web.origin, ...(listed ? [] : ['--no-idempotency-cors'])]);
    });
    after(async () => {
      await web?.stop();
      await api?.stop();
    });

    it('25 offline cash sales replayed through 503s, cut connections, a 422 and a reload land once each; the refused one is sent again; the badge ends clear', async () => {
      const browser = await launchBrowser();
      try {
        const { page, context } = browser;
        token = await api.token();
        // Cookies are per host, not per port: the page's token is the one the API reads.
        await context.addCookies([{ name: 'token', value: token, url: web.origin }]);
        const server = { mode: 'self_host', customApiUrl: `${api.origin}/`, authUrl: `${api.origin}/signin`, uploadUrl: null, configured: true };
        await seed(context, { 'pos-server-config': { state: server, version: 0 } });

        // Every sale rung up on the terminal screen while the back office fails every order
        // create: the first ones answered 503, kept in the stores' order queue; the others cut,
        // kept by the local-first layer, their create and their payment.
        await api.fault({ ...CREATE, status: 503, body: { message: 'Back office is restarting' }, times: ANSWERED });
        await api.fault({ ...CREATE, drop: true });
        for (let sale = 0; sale < SALES; sale += 1) await ringCashSale(page, web.origin);
        // Each sale is kept in one queue; the stores' runner may have taken some of the 503s itself.
        const keptSales = async () => (await queuedWrites(page)).length / 2 + (await stored(page, 'pos-offline-queue')).queue.length;
        await until(async () => (await keptSales()) === SALES, 'every sale to be kept');
        assert.ok((await stored(page, 'pos-offline-queue')).queue.length > 0, 'sales kept in the stores\' queue');

        // The back office answers again: the first create is refused, the first payment is held
        // until the page has reloaded (without the key it is cut instead: a repeat it cannot
        // tell apart would be applied twice), then 503s and cut connections on either.
        await api.control('DELETE', '/_control/faults');
        await api.fault({ ...CREATE, status: 422, body: { message: REFUSAL }, times: 1 });
        await api.fault({ ...PAYMENT, hold: true, ...(listed ? {} : { drop: true }), times: 1 });
        await api.fault({ ...PAYMENT, status: 503, body: { message: 'Back office is restarting' }, times: 2 });
        await api.fault({ ...CREATE, drop: true, times: 2 });
        await api.fault({ ...PAYMENT, drop: true, times: 2 });
        await api.fault({ ...CREATE, status: 503, body: { message: 'Back office is restarting' }, times: 1 });
        const rows = async () => queuedWrites(page);
        const kept = async () => (await stored(page, 'pos-offline-queue')).queue;
        await nudge(page);
        await api.whenHeld(1, 'the first payment to be held');
        // The refusal came before any payment (the first create met it); the page has it on
        // record before it ends, or the create would go again and meet no refusal.
        await until(async () => (await rows()).some((row) => row.status === 'failed') || (await kept()).some((sale) => sale.status === 'failed'), 'the refusal to be on record');
        await page.reload();
        await api.release();

        // Nothing nudges the till from here on: what a fault put back is sent again by its own retries.
        // The refusal meets whichever queue sends a create first: a row of the layer (its create,
        // and its payment refused with it) or a sale of the stores' queue.
        const refusedIn = async () => {
          const [left, queue] = [await rows(), await kept()];
          if (queue.length === 0 && left.length === 2 && left.every((row) => row.status === 'failed')) return 'layer';
          if (left.length === 0 && queue.length === 1 && queue[0].status === 'failed') return 'stores';
          return false;
        };
        const refused = await until(refusedIn, 'every sale but the refused one to land', 300_000).catch(async (error) => {
          const state = (await rows()).map(({ url, status, lastError }) => [url, status, lastError]);
          throw new Error(`${error.message}: ${JSON.stringify(state)} ${JSON.stringify(await kept())}`);
        });
        assert.deepEqual((await api.control('GET', '/_control/faults')).faults ?? [], []);
        assert.deepEqual(await paidOnce(call, listed), Array.from({ length: SALES - 1 }, () => ['paid', TOTAL, 1]));
        const sent = (await api.journal()).filter((entry) => entry.method === 'POST' && entry.path.startsWith('/pos/orders'));
        assert.ok(sent.every((entry) => entry.origin === web.origin), 'every write came from the page\'s own origin');

        await page.goto(`${web.origin}/`);
        await page.getByText(refused === 'layer' ? '2 failed to sync' : '1 failed to sync').click();
        const order = page.locator('.sync-problems li').first();
        const what = refused === 'layer' ? 'Order LOCAL-\\d{6}' : `Cash sale of ${TOTAL}`;
        assert.match(await order.locator('.sync-problem-text').textContent(), new RegExp(`^${what}: failed — ${REFUSAL}$`));
        // A refused create's payment goes again with it.
        await order.getByRole('button', { name: 'Send again' }).click();
        await until(async () => (await rows()).length === 0 && (await kept()).length === 0, 'the refused sale to land', 60_000).catch(async (error) => {
          throw new Error(`${error.message}: ${JSON.stringify(await rows())} ${JSON.stringify(await kept())}`);
        });
        assert.deepEqual(await paidOnce(call, listed), Array.from({ length: SALES }, () => ['paid', TOTAL, 1]));
        assert.equal((await call('GET', '/pos/receipts')).receipts.length, SALES);
        await until(async () => (await page.locator('.sync-pill.pending, .sync-problems').count()) === 0, 'the badge to clear').catch(async (error) => {
          throw new Error(`${error.message}: ${await page.locator('.sync-pill').allTextContents()}`);
        });
        assert.deepEqual(browser.problems(EXPECTED), []);
      } finally {
        await browser.close();
      }
    });
  });
}
