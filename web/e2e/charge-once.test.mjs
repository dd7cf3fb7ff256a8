import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite } from './harness.mjs';
import { ESPRESSOS, seed, stored, withCart } from './sales.mjs';

const posts = async (backoffice, pattern) =>
  (await backoffice.journal()).filter((e) => e.method === 'POST' && pattern.test(e.path));
const ORDER_CREATE = /^\/pos\/orders$/;
const PAYMENT = /^\/pos\/orders\/\d+\/payment$/;

describe('a sale is charged once', () => {
  const suite = signedInSuite({ operator: false });

  it('while a slow card charge runs, Back, Split and Enter are refused, and the sale is one order and one payment', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    await suite.backoffice.fault({ method: 'POST', path: '/pos/orders', delayMs: 1500, times: 1 });
    await suite.backoffice.fault({ method: 'POST', path: '/pos/orders/*', delayMs: 3000, times: 1 });
    await page.goto(`${suite.backoffice.origin}/payment`);
    // 2 × 2.80 at 10 %: 5.60 and 0.56 tax.
    const confirm = page.getByRole('button', { name: 'Confirm Payment · $6.16' });
    await confirm.click();
    await page.getByRole('button', { name: /Processing/ }).waitFor();
    for (const name of ['← Back to POS', 'Split Payment']) assert.equal(await page.getByRole('button', { name }).isDisabled(), true);
    await page.getByRole('button', { name: 'Multi-pay' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Multi-pay' }).isDisabled(), true);
    await page.locator('body').press('Enter');
    await page.getByText('A payment is being taken for this sale. Wait for it to finish.').waitFor();
    await page.getByRole('button', { name: '← Back to POS' }).click({ force: true });
    await page.waitForURL(/\/receipt$/);
    assert.equal((await posts(suite.backoffice, ORDER_CREATE)).length, 1);
    assert.deepEqual((await posts(suite.backoffice, PAYMENT)).map((e) => [e.path, e.body]), [['/pos/orders/1/payment', { payment_method: 'card', amount_paid: 6.16 }]]);
    assert.deepEqual((await stored(page, 'pos-active-cart')).items, []);
  });
});
