import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, until } from './harness.mjs';
import { ESPRESSOS, queuedWrites, seed, withCart } from './sales.mjs';

const MEMBER = 'member@harbourlane.test';
// Offline, the receipt screen's style sheet cannot be fetched on its first visit (a browser
// fetches chunks; the desktop program serves them from itself).
const EXPECTED = [/Failed to load resource/, /net::ERR_/, /Unable to preload CSS/];

describe('queued work belongs to the business', () => {
  const suite = signedInSuite({ operator: false });

  it("the owner's offline sale is sent once when a member of the same business signs in", async () => {
    const { page, context } = suite.browser;
    await seed(context, withCart([ESPRESSOS]));
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('heading', { name: 'Payment' }).waitFor();
    // The owner's account is known before the sale is made.
    await until(async () => page.evaluate(() => JSON.parse(localStorage.getItem('user-store') ?? '{}')?.state?.userId === '100'), "the owner's account to be known");
    await context.setOffline(true);
    await page.getByRole('button', { name: 'Cash' }).click();
    await page.getByLabel('Amount received').fill('10');
    await page.getByRole('button', { name: 'Confirm Payment · $6.16' }).click();
    await page.waitForURL(/\/receipt$/);
    assert.deepEqual((await queuedWrites(page)).map((row) => [row.account, row.business]), [['100', '1'], ['100', '1']]);

    // The member signs in on this terminal (its token is the one the page sends from now on).
    await context.addCookies([{ name: 'token', value: await suite.backoffice.token(MEMBER), url: suite.backoffice.origin }]);
    await context.setOffline(false);
    await page.goto(`${suite.backoffice.origin}/`);
    await until(async () => (await queuedWrites(page)).length === 0, 'the sale to be sent').catch(async (error) => {
      throw new Error(`${error.message}: ${JSON.stringify(await queuedWrites(page))}`);
    });
    const sent = (await suite.backoffice.journal()).filter((entry) => entry.method === 'POST' && entry.path.startsWith('/pos/orders'));
    assert.deepEqual(sent.map((entry) => [entry.path.replace(/\d+/, 'N'), entry.status]), [['/pos/orders', 201], ['/pos/orders/N/payment', 200]]);
    const orders = (await suite.api('GET', '/pos/orders')).orders;
    assert.deepEqual(orders.map((order) => [order.status, order.total]), [['paid', 6.16]]);
    await until(async () => (await page.locator('.sync-pill').count()) === 0, 'the badge to clear');
    assert.deepEqual(suite.browser.problems(EXPECTED), []);
  });
});
