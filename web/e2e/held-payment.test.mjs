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

  it('a cash payment cut by a reload: Confirm again reads the kept order and never makes a second one', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    await suite.backoffice.fault({ ...PAYMENT, hold: true, times: 1 });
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
    const paid = page.getByText('Order #', { exact: false }).filter({ hasText: 'cannot be charged again' });
    const confirm = page.getByRole('button', { name: CONFIRM });
    // Either the held payment went through (the order is paid: nothing to charge) or it did not
    // (the kept order is charged): never a new order.
    await until(async () => (await paid.count()) > 0 || (await confirm.isEnabled()), 'the kept order to be read');
    if (await paid.count() === 0) {
      await page.getByRole('button', { name: 'Cash' }).click();
      await page.getByLabel('Amount received').fill('10');
      await confirm.click();
      await page.waitForURL(/\/receipt$/);
    }
    const [order, ...more] = await orders();
    assert.deepEqual(more, []);
    assert.equal(order.status, 'paid');
    assert.equal(order.payments.length, 1);
    assert.deepEqual(suite.browser.problems(EXPECTED), []);
  });
});
