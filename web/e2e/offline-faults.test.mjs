import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { readdirSync } from 'node:fs';
import { join } from 'node:path';
import { signedInSuite, until, WEB_DIST } from './harness.mjs';
import { ESPRESSOS, queuedWrites, seed, withCart } from './sales.mjs';

// Two Espressos at 2.80 with 10 % tax: 5.60 + 0.56.
const TOTAL = 6.16;
const REFUSAL = 'Menu item 1 is no longer sold here';

const CREATE = { path: '/pos/orders', method: 'POST' };
const PAYMENT = { path: '/pos/orders/*', method: 'POST' };

/**
 * The faults the back office meets while a sale made offline replays, each with what the
 * operator does meanwhile. `nudge` stands for the next replay trigger (a heartbeat's accepted
 * write, say); `during` runs while the back office holds the faulted write.
 */
const FAULTS = [
  { name: '503 on the create once', fault: { ...CREATE, status: 503, body: { message: 'Back office is restarting' }, times: 1 }, nudge: true },
  { name: '503 on the payment once', fault: { ...PAYMENT, status: 503, body: { message: 'Back office is restarting' }, times: 1 }, nudge: true },
  { name: 'a dropped connection on the create', fault: { ...CREATE, drop: true, times: 1 }, nudge: true },
  { name: 'a dropped connection on the payment', fault: { ...PAYMENT, drop: true, times: 1 }, nudge: true },
  { name: 'a 422 on the create', fault: { ...CREATE, status: 422, body: { message: REFUSAL }, times: 1 }, refused: true },
  { name: 'a reload mid-replay', fault: { ...CREATE, hold: true, times: 1 }, during: ({ page }) => page.reload() },
  {
    name: 'going offline again mid-replay',
    fault: { ...PAYMENT, hold: true, times: 1 },
    // The "online" event comes while the pass still runs, so the next trigger sends the rest.
    nudge: true,
    during: async ({ context }) => {
      await context.setOffline(true);
      await context.setOffline(false);
    },
  },
];

// Requests cut off on purpose, and the refusals, show up as failed loads in the console.
const EXPECTED = [/Failed to load resource/, /net::ERR_/, /status of (422|503)/];

/**
 * The desktop program serves every asset from itself; a browser fetches a screen's chunks on
 * its first visit, which fails offline. So the receipt screen's modules and style sheets are
 * loaded before the page goes offline, as a visit would.
 */
async function warmReceiptScreen(page) {
  const assets = readdirSync(join(WEB_DIST, 'assets')).filter((name) => /^Receipt(Preview)?-/.test(name)).map((name) => `/assets/${name}`);
  await page.evaluate(async (urls) => {
    for (const href of urls.filter((url) => url.endsWith('.css'))) {
      const link = Object.assign(document.createElement('link'), { rel: 'stylesheet', href });
      const loaded = new Promise((done) => { link.onload = done; });
      document.head.append(link);
      await loaded;
    }
    await Promise.all(urls.filter((url) => url.endsWith('.js')).map((url) => import(url)));
  }, assets);
}

describe('offline sales replayed through faults', () => {
  const suite = signedInSuite({ operator: false });

  for (const method of ['cash', 'card']) {
    for (const { name, fault, nudge, refused, during } of FAULTS) {
      it(`a ${method} sale, ${name}: ${refused ? 'no order, and the sale shown failed with the reason' : 'one order, one payment'}`, async () => {
        const { page, context } = suite.browser;
        await seed(context, withCart([ESPRESSOS]));
        await page.goto(`${suite.backoffice.origin}/payment`);
        await page.getByRole('heading', { name: 'Payment' }).waitFor();
        await warmReceiptScreen(page);

        await context.setOffline(true);
        if (method === 'cash') {
          await page.getByRole('button', { name: 'Cash' }).click();
          await page.getByLabel('Amount received').fill('10');
        }
        await page.getByRole('button', { name: `Confirm Payment · $${TOTAL}` }).click();
        await page.waitForURL(/\/receipt$/);
        assert.deepEqual((await queuedWrites(page)).map((row) => row.url.replace(/\d+/, 'L')), ['/pos/orders', '/pos/orders/L/payment']);

        await suite.backoffice.fault(fault);
        await context.setOffline(false);
        if (during) {
          // The back office holds the faulted write until the operator's step is done.
          await suite.backoffice.whenHeld(1, 'the faulted write to be held');
          await during({ page, context });
          await suite.backoffice.release();
        }
        const settled = async () => {
          const rows = await queuedWrites(page);
          if (refused) return rows.length > 0 && rows.every((row) => row.status === 'failed');
          if (rows.length === 0) return true;
          if (nudge && rows.every((row) => row.status === 'pending')) await page.evaluate(() => window.dispatchEvent(new Event('zorvu-local-first-sync')));
          return false;
        };
        await until(settled, 'the replay to settle', 40_000).catch(async (error) => {
          throw new Error(`${error.message}: ${JSON.stringify(await queuedWrites(page))}`);
        });

        const orders = (await suite.api('GET', '/pos/orders')).orders;
        const receipts = (await suite.api('GET', '/pos/receipts')).receipts;
        if (refused) {
          assert.deepEqual(orders, []);
          await page.getByText('2 failed to sync').click();
          const listed = page.locator('.sync-problems li .sync-problem-text');
          await listed.first().waitFor();
          const lines = await listed.allTextContents();
          assert.equal(lines.length, 2);
          assert.match(lines[0], new RegExp(`^Order LOCAL-\\d{6}: failed — ${REFUSAL}$`));
          assert.match(lines[1], new RegExp(`^Payment of order LOCAL-\\d{6}: failed — ${REFUSAL}$`));
        } else {
          assert.deepEqual(orders.map((order) => [order.status, order.total]), [['paid', TOTAL]]);
          assert.equal(receipts.length, 1);
          await until(async () => (await page.locator('.sync-pill.pending').count()) === 0, 'the badge to clear');
        }
        assert.deepEqual(suite.browser.problems(EXPECTED), []);
      });
    }
  }
});
