import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, startBackoffice, until, WEB_DIST } from './harness.mjs';
import { ESPRESSOS, queuedWrites, seed, withCart } from './sales.mjs';

// The page on one loopback origin, the API on another, as from the desktop program: every call
// is cross-origin and pre-flighted. Two Espressos at 2.80 with 10 % tax: 5.60 + 0.56.
const TOTAL = 6.16;
const REFUSAL = 'Menu item 1 is no longer sold here';
const EXPECTED = [/Failed to load resource/, /net::ERR_/, /status of (422|503)/, /CORS policy/, /Access-Control/];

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

    it('offline cash sales land once each; the refused one is shown with its reason, sent again, and the badge ends clear', async () => {
      const browser = await launchBrowser();
      try {
        const { page, context } = browser;
        token = await api.token();
        // Cookies are per host, not per port: the page's token is the one the API reads.
        await context.addCookies([{ name: 'token', value: token, url: web.origin }]);
        const server = { mode: 'self_host', customApiUrl: `${api.origin}/`, authUrl: `${api.origin}/signin`, uploadUrl: null, configured: true };
        await seed(context, { ...withCart([ESPRESSOS]), 'pos-server-config': { state: server, version: 0 } });
        await page.goto(`${web.origin}/payment`);
        await page.getByRole('heading', { name: 'Payment' }).waitFor();

        // Three cash sales rung up while the back office cuts every order create: each is kept on
        // the till. Then it answers again, refusing the first create and a payment once.
        await api.fault({ path: '/pos/orders', method: 'POST', drop: true });
        for (let sale = 0; sale < 3; sale += 1) {
          if (sale > 0) {
            await page.evaluate((cart) => localStorage.setItem('pos-active-cart', JSON.stringify(cart)), withCart([ESPRESSOS])['pos-active-cart']);
            await page.goto(`${web.origin}/payment`);
            await page.getByRole('heading', { name: 'Payment' }).waitFor();
          }
          await page.getByRole('button', { name: 'Cash' }).click();
          await page.getByLabel('Amount received').fill('10');
          await page.getByRole('button', { name: `Confirm Payment · $${TOTAL}` }).click();
          await page.waitForURL(/\/receipt$/);
        }
        await until(async () => (await queuedWrites(page)).length === 6, 'the three sales to be kept');
        await api.control('DELETE', '/_control/faults');
        await api.fault({ path: '/pos/orders', method: 'POST', status: 422, body: { message: REFUSAL }, times: 1 });
        await api.fault({ path: '/pos/orders/*', method: 'POST', status: 503, body: { message: 'Back office is restarting' }, times: 1 });
        await page.evaluate(() => window.dispatchEvent(new Event('zorvu-local-first-sync')));

        const statuses = async () => (await queuedWrites(page)).map((row) => row.status);
        await until(async () => {
          const left = await statuses();
          return left.length === 2 && left.every((status) => status === 'failed');
        }, 'the two sales to land and the refused one to stay failed', 90_000).catch(async (error) => {
          throw new Error(`${error.message}: ${JSON.stringify(await queuedWrites(page))}`);
        });
        assert.deepEqual((await call('GET', '/pos/orders')).orders.map((order) => [order.status, order.total]), [['paid', TOTAL], ['paid', TOTAL]]);
        const sent = (await api.journal()).filter((entry) => entry.method === 'POST' && entry.path.startsWith('/pos/orders'));
        assert.ok(sent.every((entry) => entry.origin === web.origin), 'every write came from the page\'s own origin');

        await page.goto(`${web.origin}/`);
        await page.getByText('2 failed to sync').click();
        const order = page.locator('.sync-problems li').first();
        assert.match(await order.locator('.sync-problem-text').textContent(), new RegExp(`^Order LOCAL-\\d{6}: failed — ${REFUSAL}$`));
        // Its payment, refused with it, goes again with it.
        await order.getByRole('button', { name: 'Send again' }).click();
        await until(async () => (await queuedWrites(page)).length === 0, 'the refused sale to land', 60_000).catch(async (error) => {
          throw new Error(`${error.message}: ${JSON.stringify(await queuedWrites(page))}`);
        });
        const orders = (await call('GET', '/pos/orders')).orders;
        assert.deepEqual(orders.map((each) => [each.status, each.total]), [['paid', TOTAL], ['paid', TOTAL], ['paid', TOTAL]]);
        await until(async () => (await page.locator('.sync-pill.pending, .sync-problems').count()) === 0, 'the badge to clear');
        assert.deepEqual(browser.problems(EXPECTED), []);
      } finally {
        await browser.close();
      }
    });
  });
}
