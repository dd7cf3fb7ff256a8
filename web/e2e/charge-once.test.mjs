import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite } from './harness.mjs';
import { ESPRESSOS, seed, stored, withCart } from './sales.mjs';

const posts = async (backoffice, pattern) =>
  (await backoffice.journal()).filter((e) => e.method === 'POST' && pattern.test(e.path));
const ORDER_CREATE = /^\/pos\/orders$/;
const PAYMENT = /^\/pos\/orders\/\d+\/payment$/;
// Two espressos at 10 %, as the back office holds a line.
const ESPRESSO_LINE = { menu_item_id: 1, name: 'Espresso', quantity: 2, unit_price: 2.8, tax_rate: 10, discount_pct: 0, notes: '' };

describe('a sale is charged once', () => {
  const suite = signedInSuite({ operator: false });

  it('while a slow card charge runs, Back, Split and Enter are refused, and the sale is one order and one payment', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    // The charge is held at the back office until every refused press has been tried.
    await suite.backoffice.fault({ method: 'POST', path: '/pos/orders/*', hold: true, times: 1 });
    await page.goto(`${suite.backoffice.origin}/payment`);
    // 2 × 2.80 at 10 %: 5.60 and 0.56 tax.
    const confirm = page.getByRole('button', { name: 'Confirm Payment · $6.16' });
    await confirm.click();
    await page.getByRole('button', { name: /Processing/ }).waitFor();
    await suite.backoffice.whenHeld(1, 'the card charge to be held');
    for (const name of ['← Back to POS', 'Split Payment']) assert.equal(await page.getByRole('button', { name }).isDisabled(), true);
    await page.getByRole('button', { name: 'Multi-pay' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Multi-pay' }).isDisabled(), true);
    await page.locator('body').press('Enter');
    await page.getByText('A payment is being taken for this sale. Wait for it to finish.').waitFor();
    await page.getByRole('button', { name: '← Back to POS' }).click({ force: true });
    assert.equal(new URL(page.url()).pathname, '/payment');
    assert.equal((await suite.backoffice.release()).released, 1);
    await page.waitForURL(/\/receipt$/);
    assert.equal((await posts(suite.backoffice, ORDER_CREATE)).length, 1);
    assert.deepEqual((await posts(suite.backoffice, PAYMENT)).map((e) => [e.path, e.body]), [['/pos/orders/1/payment', { payment_method: 'card', amount_paid: 6.16 }]]);
    assert.deepEqual((await stored(page, 'pos-active-cart')).items, []);
  });

  it('while a slow Complete Order saves, Hold, Charge and Enter are refused, and the order is created once and held nowhere', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    // The save is held at the back office until every refused press has been tried.
    await suite.backoffice.fault({ method: 'POST', path: '/pos/orders', hold: true, times: 1 });
    await page.goto(`${suite.backoffice.origin}/`);
    const panel = page.getByRole('complementary', { name: 'Current order' });
    await panel.getByRole('button', { name: 'Complete Order' }).click();
    await panel.getByRole('button', { name: 'Saving…' }).waitFor();
    await suite.backoffice.whenHeld(1, 'the order save to be held');
    for (const name of ['Hold', 'Charge $6.16', 'Split Pay', 'Clear']) assert.equal(await panel.getByRole('button', { name }).isDisabled(), true, name);
    await page.locator('body').press('Enter');
    await page.getByText('This order is being saved. Wait for it to finish.').waitFor();
    await panel.getByRole('button', { name: 'Hold' }).click({ force: true });
    await panel.getByRole('button', { name: 'Charge $6.16' }).click({ force: true });
    assert.equal(new URL(page.url()).pathname, '/');
    assert.equal((await suite.backoffice.release()).released, 1);
    await page.waitForURL(/\/orders$/);
    await page.getByText('Order saved to Orders').waitFor();
    assert.equal((await posts(suite.backoffice, ORDER_CREATE)).length, 1);
    assert.deepEqual(await posts(suite.backoffice, PAYMENT), []);
    assert.deepEqual((await suite.api('GET', '/pos/orders/held')).orders, []);
    assert.deepEqual((await stored(page, 'pos-held-orders'))?.orders ?? [], []);
    assert.deepEqual((await stored(page, 'pos-active-cart')).items, []);
    const listed = await suite.api('GET', '/pos/orders');
    assert.deepEqual(listed.orders.map((o) => [o.status, o.total]), [['pending', 6.16]]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('an order paid elsewhere after the Orders list loaded is refused, not charged again', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, {});
    await suite.api('POST', '/pos/orders', { location_id: 1, items: [ESPRESSO_LINE] });
    await page.goto(`${suite.backoffice.origin}/orders`);
    const row = page.getByRole('button', { name: 'Order #A-0001' });
    await row.waitFor();
    // Another terminal takes the payment while this list still shows the order open.
    await suite.api('POST', '/pos/orders/1/payment', { payment_method: 'cash', amount_paid: 10 });
    await suite.backoffice.clearJournal();
    await row.click();
    await page.waitForURL(/\/payment\/1$/);
    await page.getByText('Order #A-0001 is paid: it cannot be charged again.').waitFor();
    await page.getByRole('button', { name: 'Add Payment' }).click();
    const finalize = page.getByRole('button', { name: /^Finalize/ });
    assert.equal(await finalize.isDisabled(), true);
    await finalize.click({ force: true });
    assert.deepEqual(await posts(suite.backoffice, PAYMENT), []);
    const order = await suite.api('GET', '/pos/orders/1');
    assert.deepEqual(order.payments.map((p) => [p.method, p.amount_paid]), [['cash', 10]]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a discount from Manager Actions on the cart\'s server order is what the back office is paid', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, {});
    await suite.api('POST', '/pos/orders', { location_id: 1, items: [ESPRESSO_LINE] });
    await suite.api('POST', '/pos/orders/1/hold', {});
    await page.goto(`${suite.backoffice.origin}/held-orders`);
    await page.getByRole('button', { name: 'Resume' }).click();
    await page.getByText('Resumed order #A-0001').waitFor();
    await page.goto(`${suite.backoffice.origin}/override`);
    await page.getByRole('button', { name: 'Apply discount' }).click();
    await page.getByRole('heading', { level: 1, name: 'Apply Discount' }).waitFor();
    await page.getByText('Order #1').waitFor();
    await page.getByRole('spinbutton', { name: 'Discount %' }).fill('10');
    await page.getByRole('button', { name: 'Apply 10%' }).click();
    await page.getByText('Discount applied').waitFor();
    await page.goto(`${suite.backoffice.origin}/`);
    await page.getByRole('complementary', { name: 'Current order' }).getByRole('button', { name: /^Charge / }).click();
    // 5.60 less 10 % is 5.04; 10 % tax on it is 0.504, so 0.50: 5.54.
    await page.getByRole('button', { name: 'Confirm Payment · $5.54' }).click();
    await page.waitForURL(/\/receipt$/);
    assert.deepEqual((await posts(suite.backoffice, PAYMENT)).map((e) => [e.path, e.body]), [['/pos/orders/1/payment', { payment_method: 'card', amount_paid: 5.54 }]]);
    assert.equal((await posts(suite.backoffice, ORDER_CREATE)).length, 1);
    const paid = await suite.api('GET', '/pos/orders/1');
    assert.deepEqual([paid.status, paid.discount, paid.total], ['paid', 0.56, 5.54]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a paid order\'s Refund on the Orders list, and its sale in Receipt History, lead to its refund', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('button', { name: 'Confirm Payment · $6.16' }).click();
    await page.waitForURL(/\/receipt$/);
    await page.goto(`${suite.backoffice.origin}/orders`);
    await page.getByRole('listitem', { name: 'Order #A-0001' }).getByRole('button', { name: 'Refund' }).click();
    await page.waitForURL(/\/refund\/1$/);
    // The cashier may not refund: the screen offers the manager's approval for order 1.
    await page.getByText('Order #1').waitFor();
    await page.goto(`${suite.backoffice.origin}/receipts`);
    await page.getByRole('button', { name: /^Order #A-0001/ }).click();
    await page.getByRole('region', { name: 'Selected receipt' }).getByRole('button', { name: 'Refund' }).click();
    await page.waitForURL(/\/refund\/1$/);
    await page.getByText('Order #1').waitFor();
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a line added after a refused card payment starts a new order, charged with every line', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    await suite.backoffice.fault({ method: 'POST', path: '/pos/orders/*', status: 503, body: { message: 'card reader offline' }, times: 1 });
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('button', { name: 'Confirm Payment · $6.16' }).click();
    await page.getByText('Payment failed. Please try again.').waitFor();
    assert.equal((await stored(page, 'pos-active-cart')).serverOrderId, 1);
    await page.getByRole('button', { name: '← Back to POS' }).click();
    await page.getByRole('button', { name: /^Espresso/ }).click();
    // Three espressos: 8.40 and 0.84 tax.
    await page.getByRole('complementary', { name: 'Current order' }).getByRole('button', { name: 'Charge $9.24' }).click();
    await page.getByRole('button', { name: 'Confirm Payment · $9.24' }).click();
    await page.waitForURL(/\/receipt$/);
    const creates = await posts(suite.backoffice, ORDER_CREATE);
    assert.deepEqual(creates.map((e) => e.body.items.map((item) => [item.name, item.quantity])), [[['Espresso', 2]], [['Espresso', 3]]]);
    assert.deepEqual((await posts(suite.backoffice, PAYMENT)).map((e) => [e.path, e.status]), [['/pos/orders/1/payment', 503], ['/pos/orders/2/payment', 200]]);
    const [first, second] = [await suite.api('GET', '/pos/orders/1'), await suite.api('GET', '/pos/orders/2')];
    // The unpaid first order is voided before its lines go out again: the sale is one open order.
    assert.deepEqual([first.status, first.payments, second.status], ['voided', [], 'paid']);
    assert.deepEqual(second.payments.map((p) => [p.method, p.amount_paid]), [['card', 9.24]]);
    assert.deepEqual(suite.browser.problems([/status of 503/]), []);
  });
});
