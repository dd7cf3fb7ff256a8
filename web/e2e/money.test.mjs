// Money that reconciles: gift-card tenders, refunds, receipts and the drawer's day, driven as a
// cashier drives them, checked against what the stand-in back office booked. The seed's
// Espresso is 2.80 at its own 10 % (3.08), its Eggs Benedict 10.50 at 10 %; figures by hand.
import assert from 'node:assert/strict';
import { stored } from './sales.mjs';
import { describe, it } from 'node:test';
import { signedInSuite, until } from './harness.mjs';

const posts = async (backoffice, pattern) =>
  (await backoffice.journal()).filter((e) => e.method === 'POST' && pattern.test(e.path));
const drawer = async (page) => (await stored(page, 'pos-cash-drawer'))?.movements.map((m) => [m.type, m.amount]) ?? [];

describe('money that reconciles', () => {
  const suite = signedInSuite();

  const open = async (path, heading) => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}${path}`);
    await page.getByRole('heading', { name: heading, exact: true }).waitFor();
    return page;
  };
  const balance = async (code) => (await suite.api('GET', `/pos/gift-cards/${code}`)).balance;

  /** Two Eggs Benedict at 10 % on the back office, unpaid: 21.00 + 2.10 = 23.10. */
  async function eggsOrder() {
    const menu = await suite.api('GET', '/pos/menu-items');
    const eggs = menu.items.find((item) => item.name === 'Eggs Benedict').id;
    return suite.api('POST', '/pos/orders', {
      location_id: 1, items: [{ menu_item_id: eggs, name: 'Eggs Benedict', quantity: 2, unit_price: 10.5, tax_rate: 10, discount_pct: 0, notes: '' }],
    });
  }

  async function tender(page, method, amount, code) {
    await page.getByRole('button', { name: method, exact: true }).click();
    await page.getByRole('spinbutton', { name: 'Amount' }).fill(amount);
    if (code) await page.getByRole('textbox', { name: 'Gift card code' }).fill(code);
    await page.getByRole('button', { name: 'Add Payment' }).click();
  }

  /** One Espresso rung up at the terminal and paid in cash, 5 handed over: 3.08. */
  async function cashEspresso() {
    const { page } = suite.browser;
    await page.setViewportSize({ width: 1600, height: 1000 });
    await page.goto(`${suite.backoffice.origin}/`);
    await page.getByRole('button', { name: /^Espresso/ }).first().click();
    await page.getByRole('complementary', { name: 'Current order' }).getByRole('button', { name: 'Charge $3.08' }).click();
    await page.getByRole('button', { name: 'Cash' }).click();
    await page.getByLabel('Amount received').fill('5');
    await page.getByRole('button', { name: 'Confirm Payment · $3.08' }).click();
    await page.waitForURL(/\/receipt$/);
    await page.getByText('Order Placed').waitFor();
    return page;
  }

  it('a Lunch Combo at a terminal-wide 12.5 %: the screen, the paper and the back office book one tax and no tip', async () => {
    const page = await open('/settings', 'Settings');
    const rate = page.getByLabel('Tax rate (%)');
    await rate.click();
    await rate.press('Control+A');
    await rate.pressSequentially('12.5');
    await until(async () => (await stored(page, 'pos-settings'))?.taxRate === 0.125, 'the rate to be kept');
    await page.goto(`${suite.backoffice.origin}/combos`);
    await page.getByRole('region', { name: 'Lunch Combo' }).getByRole('button', { name: 'Add to Order' }).click();
    await page.getByText('Added combo: Lunch Combo').waitFor();
    await page.setViewportSize({ width: 1600, height: 1000 });
    await page.goto(`${suite.backoffice.origin}/`);
    const panel = page.getByRole('complementary', { name: 'Current order' });
    // 12.00 at 12.5 % is 1.50 of tax: 13.50.
    await panel.getByText('Tax (12.5%)').waitFor();
    assert.equal((await page.locator('.order-totals').innerText()).replace(/\s+/g, ' ').trim(), 'Subtotal $12.00 Tax (12.5%) $1.50 Total $13.50');
    await panel.getByRole('button', { name: 'Charge $13.50' }).click();
    await page.getByRole('button', { name: 'Card' }).click();
    await page.getByRole('button', { name: 'Confirm Payment · $13.50' }).click();
    await page.waitForURL(/\/receipt$/);
    const paper = (await page.getByRole('article', { name: 'Receipt preview' }).innerText()).replace(/\s+/g, '');
    for (const text of ['Tax(12.5%)$1.50', 'Total$13.50']) assert.ok(paper.includes(text), text);
    const [create] = await posts(suite.backoffice, /^\/pos\/orders$/);
    assert.deepEqual(create.body.items.map((item) => [item.name, item.tax_rate]), [['Lunch Combo', 12.5]]);
    const order = await suite.api('GET', '/pos/orders/1');
    assert.deepEqual([order.subtotal, order.tax, order.tip, order.total], [12, 1.5, 0, 13.5]);
    const day = await suite.api('GET', '/pos/day-summary');
    assert.deepEqual([day.tax, day.tips, day.gross_sales], [1.5, 0, 13.5]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a gift card tendered on a payment refused once is debited once; a second card refused loses nothing', async () => {
    const order = await eggsOrder();
    const page = await open(`/payment/${order.id}`, 'Payment');
    await page.getByText('Items purchased').waitFor();
    await tender(page, 'Gift Card', '5', 'HLC-1000-0001');
    await tender(page, 'Card', '', undefined);
    await suite.backoffice.fault({ path: `/pos/orders/${order.id}/payment`, method: 'POST', status: 422, body: { message: 'Card declined' }, times: 1 });
    await page.getByRole('button', { name: 'Finalize $23.10' }).click();
    await page.getByText('Payment failed. Please try again.').waitFor();
    // The debit waits with the order, in words the operator can act on.
    await page.getByText('Gift card HLC-1000-0001: $5.00').waitFor();
    assert.equal(await balance('HLC-1000-0001'), 20);
    await page.getByRole('button', { name: 'Finalize $23.10' }).click();
    await page.waitForURL(/\/receipts$/);
    assert.equal(await balance('HLC-1000-0001'), 20);
    assert.equal((await posts(suite.backoffice, /\/pos\/gift-cards\/.+\/redeem$/)).length, 1);
    const payments = await posts(suite.backoffice, /\/payment$/);
    assert.deepEqual(payments.map((e) => e.status), [422, 200]);
    assert.deepEqual(payments[1].body, { payment_method: 'card', amount_paid: 23.1 });
    assert.deepEqual((await stored(page, 'pos-gift-card-debits')).debits, []);
    const [record] = (await stored(page, 'pos-receipts')).receipts;
    assert.deepEqual([record.orderId, record.total, record.payments.map((p) => [p.method, p.amount])], [order.order_number, 23.1, [['gift_card', 5], ['card', 18.1]]]);

    // Two cards, the second holding only 7.50: the first stays debited and is used when paid.
    const second = await eggsOrder();
    await open(`/payment/${second.id}`, 'Payment');
    await page.getByText('Items purchased').waitFor();
    await tender(page, 'Gift Card', '5', 'HLC-1000-0001');
    await tender(page, 'Gift Card', '10', 'HLC-1000-0002');
    await tender(page, 'Cash', '', undefined);
    await page.getByRole('button', { name: 'Finalize $23.10' }).click();
    await page.getByText('Gift card HLC-1000-0002 holds only 7.50 Already debited for this order: HLC-1000-0001 (5.00); used when the order is paid, or settle it on Gift Cards.').waitFor();
    assert.deepEqual([await balance('HLC-1000-0001'), await balance('HLC-1000-0002')], [15, 7.5]);
    assert.equal((await suite.api('GET', `/pos/orders/${second.id}`)).status !== 'paid', true);
    // The operator takes the rest in cash instead of the refused card.
    await page.locator('.tender-list li', { hasText: 'HLC-1000-0002' }).getByRole('button', { name: 'Remove' }).click();
    await page.locator('.tender-list li', { hasText: 'Cash' }).getByRole('button', { name: 'Remove' }).click();
    await tender(page, 'Cash', '', undefined);
    await page.getByRole('button', { name: 'Finalize $23.10' }).click();
    await page.waitForURL(/\/receipts$/);
    assert.deepEqual([await balance('HLC-1000-0001'), await balance('HLC-1000-0002')], [15, 7.5]);
    assert.equal((await suite.api('GET', `/pos/orders/${second.id}`)).status, 'paid');
    assert.deepEqual(await drawer(page), [['sale', 18.1]]);
    assert.deepEqual(suite.browser.problems([/status of 422/]), []);
  });

  it('a cash sale refunded offline from its order row takes its cash from the drawer and reaches the back office once', async () => {
    const page = await cashEspresso();
    // The screens' code is fetched while online, as the embedded program has it at hand.
    await open('/receipts', 'Receipt History');
    await open('/refund/1', 'Refund');
    await open('/orders', 'Orders');
    const row = page.getByLabel('Order #A-0001');
    await row.waitFor();
    await suite.browser.context.setOffline(true);
    await until(async () => (await stored(page, 'pos-offline-queue'))?.online === false, 'the offline flag');
    await row.getByRole('button', { name: 'Refund' }).click();
    await page.getByRole('button', { name: 'Issue Full Refund' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Refund' }).click();
    await page.getByText('Refund processed').waitFor();
    assert.deepEqual(await drawer(page), [['refund', 3.08], ['sale', 3.08]]);
    assert.deepEqual(await posts(suite.backoffice, /\/refund$/), []);

    await suite.browser.context.setOffline(false);
    await until(async () => (await posts(suite.backoffice, /\/refund$/)).length === 1, 'the refund to reach the back office');
    const refunds = await posts(suite.backoffice, /\/refund$/);
    assert.deepEqual(refunds.map((e) => [e.path, e.body]), [['/pos/orders/1/refund', { amount: 3.08, reason: 'Customer complaint' }]]);
    assert.equal((await suite.api('GET', '/pos/orders/1')).status, 'refunded');
    assert.deepEqual(suite.browser.problems([/ERR_INTERNET_DISCONNECTED/]), []);
  });

  it('a cash day reconciles at a close reached by clicks', async () => {
    const page = await open('/cash-drop', 'Cash Drop / Paid Out');
    await page.getByRole('button', { name: 'float', exact: true }).click();
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('100');
    await page.getByRole('button', { name: 'Record' }).click();
    await page.getByText('Opening float set to $100.00').waitFor();

    // A 50.00 gift card sold for cash.
    await open('/gift-cards', 'Gift Cards');
    await page.getByRole('tab', { name: 'Sell' }).click();
    await page.getByRole('textbox', { name: 'Gift card code' }).fill('HLC-2000-0001');
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('50');
    await page.getByRole('button', { name: 'Issue Card' }).click();
    await page.getByText('Gift card HLC-2000-0001 issued ($50.00)').waitFor();

    // 23.10 paid 10.00 in cash and 13.10 by card.
    const order = await eggsOrder();
    await open(`/payment/${order.id}`, 'Payment');
    await page.getByText('Items purchased').waitFor();
    await tender(page, 'Cash', '10', undefined);
    await tender(page, 'Card', '', undefined);
    await page.getByRole('button', { name: 'Finalize $23.10' }).click();
    await page.waitForURL(/\/receipts$/);

    // A 3.08 cash sale, refunded in full.
    await cashEspresso();
    const sold = (await stored(page, 'pos-receipts')).receipts[0];
    await open('/orders', 'Orders');
    await page.getByLabel(`Order #${sold.orderId}`).getByRole('button', { name: 'Refund' }).click();
    await page.getByRole('button', { name: 'Issue Full Refund' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Refund' }).click();
    await page.getByText('Refund processed').waitFor();

    // A 40.00 drop to the safe.
    await open('/cash-drop', 'Cash Drop / Paid Out');
    await page.getByRole('button', { name: 'drop', exact: true }).click();
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('40');
    await page.getByRole('textbox', { name: 'Reason' }).fill('Safe');
    await page.getByRole('button', { name: 'Record' }).click();
    await page.getByText('Cash drop recorded', { exact: true }).waitFor();
    // 100 + 50 + 10 + 3.08 − 3.08 − 40 = 120.00.
    await page.getByText('Expected cash').locator('..').getByText('$120.00').waitFor();

    await page.getByRole('link', { name: 'Close Session' }).click();
    await page.getByRole('heading', { name: 'Close Session' }).waitFor();
    await page.getByText('$120.00', { exact: true }).waitFor();
    await page.getByRole('spinbutton', { name: 'Actual counted cash' }).fill('118.50');
    await page.getByText('Variance: -$1.50').waitFor();
    await page.getByRole('button', { name: 'Close Session' }).click();
    await page.getByText('Session closed').waitFor();
    await page.getByRole('heading', { name: 'Day Summary' }).waitFor();
    const session = (await suite.api('GET', '/pos/sessions')).sessions.find((s) => s.id === 1);
    assert.deepEqual([session.status, session.closing_float], ['closed', 118.5]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a float set with no session open opens one at the till; a float set again over movements asks first', async () => {
    await suite.api('POST', '/pos/sessions/1/close', { closing_float: 100 });
    const page = await open('/cash-drop', 'Cash Drop / Paid Out');
    await page.getByRole('button', { name: 'float', exact: true }).click();
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('80');
    await page.getByRole('button', { name: 'Record' }).click();
    await page.getByText('Opening float set to $80.00. Register session opened.').waitFor();
    const opened = (await suite.api('GET', '/pos/sessions')).sessions.find((s) => s.status === 'open');
    assert.deepEqual([opened.terminal_id, opened.opening_float], [1, 80]);

    await page.getByRole('button', { name: 'drop', exact: true }).click();
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('30');
    await page.getByRole('textbox', { name: 'Reason' }).fill('Safe');
    await page.getByRole('button', { name: 'Record' }).click();
    await page.getByText('Cash drop recorded', { exact: true }).waitFor();
    assert.deepEqual((await posts(suite.backoffice, /^\/pos\/cash\/drop$/)).map((e) => [e.status, e.body.session_id]), [[201, opened.id]]);

    await page.getByRole('button', { name: 'float', exact: true }).click();
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('90');
    await page.getByRole('button', { name: 'Record' }).click();
    await page.getByRole('dialog', { name: 'Start a new count?' }).getByRole('button', { name: 'Cancel' }).click();
    assert.deepEqual(await drawer(page), [['drop', 30]]);
    assert.equal((await stored(page, 'pos-cash-drawer')).openingFloat, 80);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('e-mails from Receipt History a sale rung up here', async () => {
    const page = await cashEspresso();
    await open('/receipts', 'Receipt History');
    await page.getByRole('region', { name: 'Receipts' }).getByRole('button', { name: /Order #A-0001\b/ }).click();
    await suite.backoffice.clearJournal();
    await page.getByPlaceholder('customer@example.com').fill('ola@example.test');
    await page.getByRole('button', { name: 'Email', exact: true }).click();
    await page.getByText('Emailed receipt').waitFor();
    const sent = await posts(suite.backoffice, /^\/pos\/receipts\/\d+\/email$/);
    assert.deepEqual(sent.map((e) => [e.status, e.body]), [[200, { email: 'ola@example.test' }]]);
    assert.deepEqual(suite.browser.problems(), []);
  });
});
