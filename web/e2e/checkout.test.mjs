import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, until } from './harness.mjs';
import { ESPRESSOS, FLAT_WHITE, queuedWrites, seed, stored, withCart } from './sales.mjs';

const posts = async (backoffice, pattern) =>
  (await backoffice.journal()).filter((e) => e.method === 'POST' && pattern.test(e.path));
const ORDER_CREATE = /^\/pos\/orders$/;
const PAYMENT = /^\/pos\/orders\/\d+\/payment$/;

async function shoot(page, name) {
  for (const [width, height] of [[1600, 1000], [800, 600]]) {
    await page.setViewportSize({ width, height });
    await page.screenshot({ path: `/tmp/checkout-${name}-${width}.png` });
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

describe('checkout', () => {
  const suite = signedInSuite({ operator: false });

  it('takes cash with change, records the sale and opens the last receipt', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('heading', { name: 'Payment' }).waitFor();
    // 2 × 2.80 at its own 10 % is 5.60 and 0.56 tax; the terminal's 8 % does not tax it again.
    await page.getByText('Tax (10%)').waitFor();
    await page.getByRole('button', { name: 'Cash' }).click();
    const confirm = page.getByRole('button', { name: 'Confirm Payment · $6.16' });
    assert.equal(await confirm.isDisabled(), true);
    await page.getByLabel('Amount received').fill('6');
    assert.equal(await confirm.isDisabled(), true);
    await page.getByLabel('Amount received').fill('10');
    await page.getByText('Change: $3.84').waitFor();
    await shoot(page, 'cash');
    await confirm.click();
    await page.waitForURL(/\/receipt$/);
    await page.getByText('Order Placed').waitFor();

    const creates = await posts(suite.backoffice, ORDER_CREATE);
    assert.equal(creates.length, 1);
    assert.deepEqual(creates[0].body, {
      location_id: 1, type: 'takeaway', payment_method: 'cash', notes: '',
      items: [{ menu_item_id: 1, name: 'Espresso', quantity: 2, unit_price: 2.8, discount_pct: 0, tax_rate: 10, notes: '' }],
    });
    const payments = await posts(suite.backoffice, PAYMENT);
    assert.deepEqual(payments.map((e) => [e.path, e.body, e.status]), [['/pos/orders/1/payment', { payment_method: 'cash', amount_paid: 6.16 }, 200]]);
    const receipts = (await stored(page, 'pos-receipts')).receipts;
    assert.equal(receipts.length, 1);
    // Recorded online, the sale goes under the back office's number; the drawer keeps the local id.
    assert.equal(receipts[0].orderId, 'A-0001');
    assert.match(receipts[0].localOrderId, /^local-[0-9a-z]+$/);
    assert.deepEqual([receipts[0].subtotal, receipts[0].taxAmount, receipts[0].payments[0].tendered, receipts[0].payments[0].change], [5.6, 0.56, 10, 3.84]);
    assert.deepEqual(receipts[0].payments.map((p) => [p.method, p.amount]), [['cash', 6.16]]);
    const movements = (await stored(page, 'pos-cash-drawer')).movements;
    assert.deepEqual(movements.map((m) => [m.type, m.amount, m.reason]), [['sale', 6.16, receipts[0].localOrderId]]);
    assert.deepEqual((await stored(page, 'pos-active-cart')).items, []);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('takes a card sale with a tip and earns the customer loyalty points', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS, FLAT_WHITE], { customerId: 1, customerName: 'Alice Moreau' }));
    await page.goto(`${suite.backoffice.origin}/payment`);
    // Subtotal 9.50; tax 0.56 on the espressos at their 10 % and 0.31 on the flat white at the
    // terminal's 8 %; 15 % of the Subtotal is 1.425, a tip of 1.43, and the button says so.
    await page.getByRole('button', { name: '15% $1.43' }).click();
    await page.getByText('Tip', { exact: true }).first().waitFor();
    await page.getByRole('button', { name: 'Confirm Payment · $11.80' }).waitFor();
    await shoot(page, 'card-tip');
    await page.getByRole('button', { name: 'Confirm Payment · $11.80' }).click();
    await page.getByText('+11 loyalty points earned').waitFor();
    await page.waitForURL(/\/receipt$/);

    const payments = await posts(suite.backoffice, PAYMENT);
    assert.deepEqual(payments.map((e) => e.body), [{ payment_method: 'card', amount_paid: 11.80 }]);
    // The back office books what is above the order's total on a card as the tip.
    const booked = await suite.api('GET', '/pos/orders/1');
    assert.deepEqual([booked.subtotal, booked.tax, booked.tip, booked.total, booked.payments[0].change], [9.5, 0.87, 1.43, 11.8, 0]);
    const earned = await posts(suite.backoffice, /^\/pos\/loyalty\/earn$/);
    assert.deepEqual(earned.map((e) => [e.body, e.status]), [[{ customer_id: 1, points: 11, order_id: 1 }, 200]]);
    assert.equal((await stored(page, 'pos-cash-drawer'))?.movements?.length ?? 0, 0);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('charges QR pay only after the cashier confirmed it, with the code for the current Total', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([FLAT_WHITE]));
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('button', { name: 'QR Pay' }).click();
    const code = page.getByLabel('Payment QR code');
    await until(async () => (await code.getAttribute('data-link'))?.endsWith('amount=4.21'), 'the QR link');
    assert.match(await code.getAttribute('data-link'), /^https:\/\/pay\.zorvu\.test\/checkout\?ref=local-[0-9a-z]+&amount=4\.21$/);
    const confirm = page.getByRole('button', { name: /^Confirm Payment/ });
    assert.equal(await confirm.isDisabled(), true);
    await page.getByRole('button', { name: 'Confirm payment', exact: true }).click();
    await page.getByText('Payment confirmed - tap Charge to complete').waitFor();
    // A tip after confirming redraws the code and keeps the confirmation.
    await page.getByRole('button', { name: /^10%/ }).click();
    await until(async () => (await code.getAttribute('data-link'))?.endsWith('amount=4.60'), 'the redrawn QR link');
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await shoot(page, 'qr-dark');
    await confirm.click();
    await page.waitForURL(/\/receipt$/);
    assert.deepEqual((await posts(suite.backoffice, PAYMENT)).map((e) => e.body), [{ payment_method: 'qr', amount_paid: 4.6 }]);
    assert.equal((await stored(page, 'pos-receipts')).receipts[0].payments[0].method, 'other');
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('keeps a cash sale the back office refused in the offline queue and syncs it once with its payment', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('button', { name: 'Cash' }).click();
    await page.getByLabel('Amount received').fill('7');
    await suite.backoffice.fault({ path: '/pos/orders', method: 'POST', status: 503, body: { message: 'Back office is restarting' }, times: 1 });
    await page.getByRole('button', { name: 'Confirm Payment · $6.16' }).click();
    await page.getByText('Cash order saved offline. It will sync when connection returns.').waitFor();
    await page.waitForURL(/\/receipt$/);
    const queue = (await stored(page, 'pos-offline-queue')).queue;
    assert.equal(queue.length, 1);
    assert.deepEqual(queue[0].payment, { payment_method: 'cash', amount_paid: 6.16 });
    assert.equal((await stored(page, 'pos-cash-drawer')).movements[0].amount, 6.16);

    await suite.browser.context.setOffline(true);
    await until(async () => (await stored(page, 'pos-offline-queue'))?.online === false, 'the offline flag');
    await suite.browser.context.setOffline(false);
    await until(async () => ((await stored(page, 'pos-offline-queue'))?.queue ?? []).length === 0, 'the queue to empty');
    const creates = await posts(suite.backoffice, ORDER_CREATE);
    assert.deepEqual(creates.map((e) => e.status), [503, 201]);
    assert.deepEqual(creates[1].body, queue[0].order);
    assert.deepEqual((await posts(suite.backoffice, PAYMENT)).map((e) => [e.body, e.status]), [[{ payment_method: 'cash', amount_paid: 6.16 }, 200]]);
    assert.deepEqual(suite.browser.problems([/status of 503/]), []);
  });

  it('records a cash sale made while the back office cannot be reached and sends it once when it can', async () => {
    const { page } = suite.browser;
    await seed(suite.browser.context, withCart([ESPRESSOS]));
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('heading', { name: 'Payment' }).waitFor();
    // The connection to the back office fails under every request; the page itself stays loaded.
    await page.route('**/pos/**', (route) => route.abort('internetdisconnected'));
    await page.getByRole('button', { name: 'Cash' }).click();
    await page.getByLabel('Amount received').fill('10');
    await page.getByRole('button', { name: 'Confirm Payment · $6.16' }).click();
    await page.waitForURL(/\/receipt$/);
    assert.equal((await posts(suite.backoffice, ORDER_CREATE)).length, 0);
    assert.equal((await stored(page, 'pos-cash-drawer')).movements[0].amount, 6.16);
    const waiting = async () => (await queuedWrites(page)).map((row) => `${row.method} ${row.url} ${row.status}`);
    assert.equal((await waiting()).filter((row) => /^post \/pos\/orders(\/\d+\/payment)? /.test(row)).length, 2);

    await page.unroute('**/pos/**');
    await page.evaluate(() => window.dispatchEvent(new Event('zorvu-local-first-sync')));
    await until(async () => (await waiting()).length === 0, 'the local queue to empty').catch(async (error) => {
      throw new Error(`${error.message}: ${JSON.stringify(await waiting())}`);
    });
    const creates = await posts(suite.backoffice, ORDER_CREATE);
    assert.equal(creates.length, 1);
    assert.deepEqual((await posts(suite.backoffice, PAYMENT)).map((e) => [e.path, e.body, e.status]), [['/pos/orders/1/payment', { payment_method: 'cash', amount_paid: 6.16 }, 200]]);
    const orders = await suite.api('GET', '/pos/orders');
    assert.deepEqual(orders.orders.map((o) => o.status), ['paid']);
    assert.deepEqual(suite.browser.problems([/ERR_INTERNET_DISCONNECTED|Failed to load resource/]), []);
  });

  it('charges an existing order with several tenders and a tip, and asks nothing for an id that is none', async () => {
    const { page } = suite.browser;
    const order = await suite.api('POST', '/pos/orders', {
      location_id: 1, type: 'dine_in',
      items: [{ menu_item_id: 3, name: 'Flat White', quantity: 2, unit_price: 3.9, tax_rate: 10, discount_pct: 0, notes: 'oat milk' }],
    });
    await seed(suite.browser.context, {});
    // An id that is no order id is not asked for.
    await page.goto(`${suite.backoffice.origin}/payment/abc`);
    await page.getByText("Couldn't load this order. Go back and reopen it from the order list.").waitFor();
    assert.equal((await suite.backoffice.journal()).filter((e) => e.path.startsWith('/pos/orders/')).length, 0);
    await page.goto(`${suite.backoffice.origin}/payment/${order.id}`);
    await page.getByText('Items purchased').waitFor();
    await page.getByText('2x Flat White').waitFor();
    await page.getByText('Note: oat milk').waitFor();
    // Total 8.58; 10 % of subtotal plus tax is 0.86.
    await page.getByRole('button', { name: /^10%/ }).click();
    const finalize = page.getByRole('button', { name: 'Finalize $9.44' });
    await finalize.waitFor();
    assert.equal(await finalize.isDisabled(), true);
    await page.getByLabel('Amount').fill('4');
    await page.getByRole('button', { name: 'Add Payment' }).click();
    await page.getByRole('button', { name: 'Card', exact: true }).click();
    await page.getByLabel('Amount').fill('50');
    await page.getByRole('button', { name: 'Add Payment' }).click();
    await page.getByRole('list', { name: 'Payments' }).getByText('$5.44').waitFor();
    await shoot(page, 'multi');
    await finalize.click();
    await page.getByText('Payment complete').waitFor();
    await page.waitForURL(/\/receipts$/);
    assert.deepEqual((await posts(suite.backoffice, PAYMENT)).map((e) => [e.path, e.body, e.status]),
      [[`/pos/orders/${order.id}/payment`, { payment_method: 'card', amount_paid: 9.44 }, 200]]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('splits a resumed server order by seat and goes back', async () => {
    const { page } = suite.browser;
    const order = await suite.api('POST', '/pos/orders', {
      location_id: 1,
      items: [
        { menu_item_id: 1, name: 'Espresso', quantity: 2, unit_price: 2.8, tax_rate: 10, discount_pct: 0, notes: '' },
        { menu_item_id: 3, name: 'Flat White', quantity: 1, unit_price: 3.9, tax_rate: 0, discount_pct: 0, notes: '' },
      ],
    });
    await seed(suite.browser.context, withCart([ESPRESSOS, FLAT_WHITE], { serverOrderId: order.id }));
    await page.goto(`${suite.backoffice.origin}/payment`);
    await page.getByRole('button', { name: 'Multi-pay' }).waitFor();
    await page.getByRole('button', { name: 'Split Payment' }).click();
    await page.waitForURL(new RegExp(`/split-bill/${order.id}$`));
    await page.getByLabel('Seat for Flat White').selectOption('2');
    await page.getByRole('region', { name: 'Seat 2' }).getByText('$3.90').waitFor();
    await shoot(page, 'split');
    await page.getByRole('button', { name: 'Confirm Split' }).click();
    await page.getByText('Split into 2 tickets').waitFor();
    await page.waitForURL(/\/payment$/);
    const [lineA, lineB] = order.items.map((item) => item.id);
    assert.deepEqual((await posts(suite.backoffice, /\/split$/)).map((e) => [e.body, e.status]), [[{ parts: 2, splits: [[lineA], [lineB]] }, 200]]);
    assert.deepEqual(suite.browser.problems(), []);
  });
});
