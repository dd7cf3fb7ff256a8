// Sales rung up as a cashier rings them up, from the tiles to the receipt: what the screens show
// is what the back office records for the order and its payment, to the cent. The seed's coffee,
// pastries, sandwiches and breakfast carry 10 %, its drinks 20 %; the figures are worked by hand.
import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite } from './harness.mjs';

describe('one set of figures for a sale', () => {
  const suite = signedInSuite();

  async function openTerminal() {
    const { page } = suite.browser;
    await page.setViewportSize({ width: 1600, height: 1000 });
    await page.goto(`${suite.backoffice.origin}/`);
    await page.getByRole('button', { name: /^Espresso/ }).waitFor();
    return page;
  }
  const tile = (page, name) => page.getByRole('button', { name: new RegExp(`^${name}`) });
  const panel = (page) => page.getByRole('complementary', { name: 'Current order' });
  const totals = async (page, selector) => (await page.locator(selector).innerText()).replace(/\s+/g, ' ').trim();
  const payments = async () =>
    (await suite.backoffice.journal()).filter((e) => e.method === 'POST' && /^\/pos\/orders\/\d+\/payment$/.test(e.path)).map((e) => e.body);
  const figures = (order) => [order.subtotal, order.discount, order.tax, order.tip, order.total];

  async function tap(page, names) {
    for (const name of names) await tile(page, name).click();
  }

  async function confirm(page, total) {
    await page.getByRole('button', { name: `Confirm Payment · ${total}` }).click();
    await page.waitForURL(/\/receipt$/);
    return page.getByRole('article', { name: 'Receipt preview' });
  }

  /** A server order of two Eggs Benedict at 10 %, parked on the back office: 21.00 + 2.10. */
  async function heldOnServer() {
    const menu = await suite.api('GET', '/pos/menu-items');
    const eggs = menu.items.find((item) => item.name === 'Eggs Benedict').id;
    const order = await suite.api('POST', '/pos/orders', {
      location_id: 1, items: [{ menu_item_id: eggs, name: 'Eggs Benedict', quantity: 2, unit_price: 10.5, tax_rate: 10, discount_pct: 0, notes: '' }],
    });
    await suite.api('POST', `/pos/orders/${order.id}/hold`, {});
    return order;
  }
  async function resume(page) {
    const order = await heldOnServer();
    await page.goto(`${suite.backoffice.origin}/held-orders`);
    await page.getByRole('button', { name: 'Resume' }).click();
    await page.getByText(`Resumed order #${order.order_number}`).waitFor();
    await page.getByRole('button', { name: /^Espresso/ }).waitFor();
    return order;
  }

  it('a cash sale with a tendered amount typed to a third decimal', async () => {
    const page = await openTerminal();
    await tap(page, ['Espresso', 'Espresso', 'Butter Croissant', 'Lemonade']);
    // 5.60 + 2.90 + 3.50 = 12.00; tax 0.56 + 0.29 + 0.70 = 1.55 at two rates.
    assert.equal(await totals(page, '.order-totals'), 'Subtotal $12.00 Tax $1.55 Total $13.55');
    await panel(page).getByRole('button', { name: 'Charge $13.55' }).click();
    await page.getByRole('button', { name: 'Cash' }).click();
    await page.getByLabel('Amount received').fill('20.005');
    await page.getByText('Change: $6.46').waitFor();
    const paper = await confirm(page, '$13.55');
    for (const text of ['Order #A-0001', 'Subtotal$12.00', 'Tax$1.55', 'Total$13.55', 'cash$20.01', 'Change$6.46']) {
      assert.ok((await paper.innerText()).replace(/\s+/g, '').includes(text.replace(/\s+/g, '')), text);
    }
    const order = await suite.api('GET', '/pos/orders/1');
    assert.deepEqual(figures(order), [12, 0, 1.55, 0, 13.55]);
    assert.deepEqual(await payments(), [{ payment_method: 'cash', amount_paid: 13.55 }]);
    assert.deepEqual(order.payments.map((p) => [p.amount, p.change]), [[13.55, 0]]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a card sale with the tip its preset button shows', async () => {
    const page = await openTerminal();
    await tap(page, ['Tuna Melt', 'Sparkling Water', 'Sparkling Water']);
    await panel(page).getByRole('button', { name: 'Charge $14.52' }).click();
    // 15 % of the Subtotal 12.80 is 1.92; 12.80 + 1.72 + 1.92 = 16.44.
    await page.getByRole('button', { name: '15% $1.92' }).click();
    assert.equal(await totals(page, '.checkout-totals'), 'Subtotal $12.80 Tax $1.72 Tip $1.92 Total $16.44');
    await confirm(page, '$16.44');
    assert.deepEqual(await payments(), [{ payment_method: 'card', amount_paid: 16.44 }]);
    const order = await suite.api('GET', '/pos/orders/1');
    // The part above the order's own total is booked as the tip, not as change.
    assert.deepEqual(figures(order), [12.8, 0, 1.72, 1.92, 16.44]);
    assert.deepEqual(order.payments.map((p) => [p.amount, p.change]), [[16.44, 0]]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a held cart released and charged keeps its rates', async () => {
    const page = await openTerminal();
    await tap(page, ['Tuna Melt', 'Sparkling Water', 'Sparkling Water']);
    assert.equal(await totals(page, '.order-totals'), 'Subtotal $12.80 Tax $1.72 Total $14.52');
    await panel(page).getByRole('button', { name: 'Hold' }).click();
    await page.getByText('Order held').waitFor();
    await page.goto(`${suite.backoffice.origin}/held-orders`);
    await page.getByRole('button', { name: 'Release' }).click();
    await page.getByRole('button', { name: /^Espresso/ }).waitFor();
    assert.equal(await totals(page, '.order-totals'), 'Subtotal $12.80 Tax $1.72 Total $14.52');
    await panel(page).getByRole('button', { name: 'Charge $14.52' }).click();
    await confirm(page, '$14.52');
    const create = (await suite.backoffice.journal()).find((e) => e.method === 'POST' && e.path === '/pos/orders');
    assert.deepEqual(create.body.items.map((item) => [item.name, item.quantity, item.tax_rate]), [['Tuna Melt', 1, 10], ['Sparkling Water', 2, 20]]);
    assert.deepEqual(figures(await suite.api('GET', '/pos/orders/1')), [12.8, 0, 1.72, 0, 14.52]);
    assert.deepEqual(await payments(), [{ payment_method: 'card', amount_paid: 14.52 }]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a server-held order resumed and charged its own total', async () => {
    const page = await openTerminal();
    const order = await resume(page);
    // At its own 10 %, not at the terminal's 8 %.
    assert.equal(await totals(page, '.order-totals'), 'Subtotal $21.00 Tax (10%) $2.10 Total $23.10');
    await panel(page).getByRole('button', { name: 'Charge $23.10' }).click();
    assert.equal(await totals(page, '.checkout-totals'), 'Subtotal $21.00 Tax (10%) $2.10 Total $23.10');
    const paper = await confirm(page, '$23.10');
    assert.ok((await paper.innerText()).includes(`Order #${order.order_number}`));
    assert.deepEqual(await payments(), [{ payment_method: 'card', amount_paid: 23.1 }]);
    const paid = await suite.api('GET', `/pos/orders/${order.id}`);
    assert.deepEqual([paid.status, ...figures(paid)], ['paid', 21, 0, 2.1, 0, 23.1]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a discounted sale: the back office\'s discount is what the screens show and charge', async () => {
    const page = await openTerminal();
    const order = await resume(page);
    await page.locator('body').press('F2');
    await page.getByRole('heading', { level: 1, name: 'Apply Discount' }).waitFor();
    await page.getByRole('spinbutton', { name: 'Discount %' }).fill('10');
    await page.getByRole('button', { name: 'Apply 10%' }).click();
    await page.getByText('Discount applied').waitFor();
    await panel(page).getByRole('button', { name: /^Charge / }).click();
    // 21.00 less 2.10, and 10 % tax on the 18.90 left: 1.89.
    await page.getByRole('button', { name: 'Confirm Payment · $20.79' }).waitFor();
    assert.equal(await totals(page, '.checkout-totals'), 'Subtotal $21.00 Discount -$2.10 Tax (10%) $1.89 Total $20.79');
    await confirm(page, '$20.79');
    assert.deepEqual(await payments(), [{ payment_method: 'card', amount_paid: 20.79 }]);
    assert.deepEqual(figures(await suite.api('GET', `/pos/orders/${order.id}`)), [21, 2.1, 1.89, 0, 20.79]);
    assert.deepEqual(suite.browser.problems(), []);
  });
});
