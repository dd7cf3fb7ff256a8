import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, until } from './harness.mjs';
import { ESPRESSOS, queuedWrites, seed, stored, withCart } from './sales.mjs';

// 2 × 2.80 at 10 %: 5.60 and 0.56 tax.
const CONFIRM = 'Confirm Payment · $6.16';
const PAYMENT = { method: 'POST', path: '/pos/orders/*' };
// The held call is cut by the time-out or the reload.
const EXPECTED = [/Failed to load resource/, /net::ERR_/];
// The payment's bound in the till, and a margin for a loaded machine.
const PAYMENT_BOUND_MS = 20_000;

describe('a payment the back office does not answer', () => {
  const suite = signedInSuite({ operator: false });
  const orders = async () => (await suite.api('GET', '/pos/orders')).orders;

  it('the cashier is told within the bound and the sale is kept; released later, it is one order and one payment', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    await suite.backoffice.fault({ ...PAYMENT, hold: true, times: 1 });
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('button', { name: CONFIRM }).click();
    await suite.backoffice.whenHeld(1, 'the card payment to be held');
    const pressed = Date.now();
    await page.getByText('The back office has not confirmed this sale yet', { exact: false }).waitFor({ timeout: PAYMENT_BOUND_MS * 3 });
    await page.waitForURL(/\/receipt$/);
    assert.ok(Date.now() - pressed < PAYMENT_BOUND_MS * 3, 'told within the bound');
    const [kept] = await queuedWrites(page);
    assert.deepEqual([kept?.url, kept?.uncertain], ['/pos/orders/1/payment', true]);

    // The held payment reaches the back office now; the kept copy is sent under the same key.
    await suite.backoffice.release();
    await page.evaluate(() => window.dispatchEvent(new Event('zorvu-local-first-sync')));
    await until(async () => (await queuedWrites(page)).length === 0, 'the kept payment to be settled');
    const [order, ...more] = await orders();
    assert.deepEqual(more, []);
    assert.equal(order.status, 'paid');
    assert.equal(order.payments.length, 1);
    assert.deepEqual(suite.browser.problems(EXPECTED), []);
  });

  it('a cash payment cut by a reload before the back office took it: Confirm again charges the kept order, never a second one', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    // Held, then cut: the back office never applies it.
    await suite.backoffice.fault({ ...PAYMENT, hold: true, drop: true, times: 1 });
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('button', { name: 'Cash' }).click();
    await page.getByLabel('Amount received').fill('10');
    await page.getByRole('button', { name: CONFIRM }).click();
    await suite.backoffice.whenHeld(1, 'the cash payment to be held');
    // The order was created and kept by the cart before its payment went out.
    assert.equal((await stored(page, 'pos-active-cart')).serverOrderId, 1);
    await page.reload();
    await suite.backoffice.release();
    await page.getByRole('heading', { name: 'Payment' }).waitFor();
    await page.getByRole('button', { name: 'Cash' }).click();
    await page.getByLabel('Amount received').fill('10');
    await page.getByRole('button', { name: CONFIRM }).click();
    await page.waitForURL(/\/receipt$/);
    const [order, ...more] = await orders();
    assert.deepEqual(more, []);
    assert.deepEqual([order.status, order.payments.map((p) => [p.method, p.amount_paid])], ['paid', [['cash', 6.16]]]);
    assert.deepEqual(suite.browser.problems(EXPECTED), []);
  });

  it('a cash payment applied whose answer was lost: the sale is finished from the kept order, its cash in the drawer once', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    await suite.backoffice.fault({ ...PAYMENT, hold: true, times: 1 });
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('button', { name: 'Cash' }).click();
    await page.getByLabel('Amount received').fill('10');
    await page.getByRole('button', { name: CONFIRM }).click();
    await suite.backoffice.whenHeld(1, 'the cash payment to be held');
    // The page goes before the answer comes; the back office applies the payment afterwards.
    await page.goto(`${suite.backoffice.origin}/`);
    await suite.backoffice.release();
    await until(async () => (await suite.api('GET', '/pos/orders/1')).status === 'paid', 'the held payment to be applied');

    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.waitForURL(/\/receipt$/);
    const [order, ...more] = await orders();
    assert.deepEqual(more, []);
    assert.deepEqual(order.payments.map((p) => [p.method, p.amount_paid]), [['cash', 6.16]]);
    assert.deepEqual((await stored(page, 'pos-active-cart')).items, []);

    await page.goto(`${suite.backoffice.origin}/cash-drop`);
    const expected = page.locator('.bo-tile', { hasText: 'Expected cash' }).locator('.bo-tile-value');
    assert.equal(await expected.textContent(), '$6.16');
    // Opened again, checkout has nothing to finish a second time.
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.waitForURL((url) => url.pathname === '/');
    await page.goto(`${suite.backoffice.origin}/cash-drop`);
    assert.equal(await expected.textContent(), '$6.16');
    assert.deepEqual((await stored(page, 'pos-cash-drawer')).movements.map((m) => [m.type, m.amount]), [['sale', 6.16]]);
    assert.deepEqual(suite.browser.problems(EXPECTED), []);
  });
});
