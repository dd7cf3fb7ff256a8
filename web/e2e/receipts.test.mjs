import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { browserSuite, signInDirectly, signInOperatorDirectly, until } from './harness.mjs';

// Recent: receipts older than the two weeks kept are dropped as the store loads.
const AT = new Date(Date.now() - 60 * 60 * 1000).toISOString();

/** Two sales this terminal kept, as checkout writes them (newest first). */
const LOCAL_RECEIPTS = [
  {
    id: 'receipt-local-m1', orderId: 'local-m1', total: 13.8, printedAt: AT, customerName: 'Dana Ord',
    items: [{ name: 'Latte', qty: 2, price: 4.5 }, { name: 'Almond Croissant', qty: 1, price: 3 }],
    payments: [{ id: 'payment-local-m1', method: 'cash', amount: 13.8, createdAt: AT }],
  },
  {
    id: 'receipt-local-m0', orderId: 'local-m0', total: 4.2, printedAt: AT,
    items: [{ name: 'Flat White', qty: 1, price: 4.2 }],
    payments: [{ id: 'payment-local-m0', method: 'card', amount: 4.2, createdAt: AT }],
  },
];

/** Writes persisted stores once per tab, before the app's scripts read them. */
function seedStores(context, stores) {
  return context.addInitScript((entries) => {
    if (window.sessionStorage.getItem('e2e-receipts-seeded')) return;
    window.sessionStorage.setItem('e2e-receipts-seeded', '1');
    for (const [name, value] of Object.entries(entries)) localStorage.setItem(name, value);
  }, Object.fromEntries(Object.entries(stores).map(([name, state]) => [name, JSON.stringify({ state, version: 0 })])));
}

/** Sells and pays two orders on the stand-in so that it holds two receipts. */
async function serverSales(backoffice, token) {
  const call = async (path, body) => {
    const reply = await fetch(backoffice.origin + path, {
      method: 'POST',
      headers: { 'content-type': 'application/json', authorization: `Bearer ${token}` },
      body: JSON.stringify(body),
    });
    assert.ok(reply.ok, `${path} answered ${reply.status}`);
    return reply.json();
  };
  const sell = async (order, method) => {
    const created = await call('/pos/orders', { location_id: 1, ...order });
    const paid = await call(`/pos/orders/${created.id}/payment`, { payment_method: method, amount_paid: created.total });
    return { id: created.id, number: created.order_number, receiptId: paid.receipt_id };
  };
  return [
    await sell({ customer_name: 'Lena Ordoñez', items: [{ name: 'Cappuccino', quantity: 2, unit_price: 4 }] }, 'card'),
    await sell({ items: [{ name: 'Scone', quantity: 1, unit_price: 3.25 }] }, 'qr'),
  ];
}

const shot = (page, name) => page.screenshot({ path: `/tmp/receipts-${name}.png` });

describe('receipt screens', () => {
  let orders;
  const suite = browserSuite({
    async setup({ backoffice, browser }) {
      const token = await signInDirectly(browser, backoffice);
      await signInOperatorDirectly(browser);
      orders = await serverSales(backoffice, token);
      await seedStores(browser.context, {
        'pos-receipts': { receipts: LOCAL_RECEIPTS },
      });
    },
  });

  it('lists this terminal\'s receipts before the server\'s, searches, previews and e-mails one', async () => {
    const { page } = suite.browser;
    await page.setViewportSize({ width: 1600, height: 1000 });
    await page.goto(`${suite.backoffice.origin}/receipts`);
    await page.getByRole('heading', { name: 'Receipt History' }).waitFor();
    const list = page.getByRole('region', { name: 'Receipts' });
    const orderRows = () => list.locator('.receipt-row-order').allTextContents();
    await until(async () => (await orderRows()).length === 4, 'four receipts');
    // The server's receipts go under the back office's order numbers; the newest comes first.
    assert.deepEqual(await orderRows(), ['Order #local-m1', 'Order #local-m0', `Order #${orders[1].number}`, `Order #${orders[0].number}`]);

    const search = page.getByPlaceholder('Search receipts...');
    await search.fill('ORD');
    await until(async () => (await orderRows()).length === 2, 'the search to narrow the list');
    assert.deepEqual(await orderRows(), ['Order #local-m1', `Order #${orders[0].number}`]);
    await search.fill('');
    await until(async () => (await orderRows()).length === 4, 'the whole list again');

    await list.getByRole('button', { name: new RegExp(`Order #${orders[0].number}\\b`) }).click();
    const preview = page.locator('#receipt-target').getByRole('article', { name: 'Receipt preview' });
    await preview.waitFor();
    const text = await preview.innerText();
    assert.match(text, /^Receipt\n/);
    assert.match(text, /2× Cappuccino\s+\$8\.00/);
    assert.match(text, /Total\s+\$8\.\d\d/);
    assert.match(text, /card\s+\$8\.\d\d/);
    assert.match(text, /Thank you for visiting Harbour Lane Café!$/); // the server's footer
    await shot(page, 'history-1600');
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await shot(page, 'history-1600-other-theme');
    await page.getByRole('button', { name: 'Toggle theme' }).click();

    await suite.backoffice.clearJournal();
    const field = page.getByPlaceholder('customer@example.com');
    await field.fill('lena@example.test');
    await page.getByRole('button', { name: 'Email' }).click();
    await page.getByText('Emailed receipt').waitFor();
    assert.equal(await field.inputValue(), '');
    const sent = (await suite.backoffice.journal()).filter((entry) => entry.method === 'POST' && entry.path.endsWith('/email'));
    assert.deepEqual(sent.map((entry) => [entry.path, entry.status, entry.body]), [
      [`/pos/receipts/${orders[0].receiptId}/email`, 200, { email: 'lena@example.test' }],
    ]);

    // A receipt kept only on this terminal has no server id to e-mail.
    await list.getByRole('button', { name: /Order #local-m0/ }).click();
    await field.fill('dana@example.test');
    await page.getByRole('button', { name: 'Email' }).click();
    await page.getByText('Failed to email receipt').waitFor();
    assert.equal((await suite.backoffice.journal()).filter((entry) => entry.path.endsWith('/email')).length, 1);

    await page.evaluate(() => {
      window.print = () => {
        window.__pagePrints = (window.__pagePrints ?? 0) + 1;
      };
    });
    await page.getByRole('button', { name: 'Print Receipt' }).click();
    assert.equal(await page.evaluate(() => window.__pagePrints), 1);

    // In one column a pressed row brings its preview into view.
    await page.setViewportSize({ width: 800, height: 600 });
    await list.getByRole('button', { name: /Order #local-m1/ }).click();
    await until(() => page.locator('#receipt-target').evaluate((node) => {
      const box = node.getBoundingClientRect();
      return box.top >= 0 && box.top < window.innerHeight / 2;
    }), 'the preview in view');
    await shot(page, 'history-800');
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('keeps the local records when the server list fails', async () => {
    const { page } = suite.browser;
    await suite.backoffice.fault({ path: '/pos/receipts', method: 'GET', status: 503, times: 1 });
    await page.goto(`${suite.backoffice.origin}/receipts`);
    const list = page.getByRole('region', { name: 'Receipts' });
    await until(async () => (await list.locator('.receipt-row-order').count()) === 2 && !(await page.locator('.skeleton-bar').count()), 'the local records alone');
    assert.deepEqual(await list.locator('.receipt-row-order').allTextContents(), ['Order #local-m1', 'Order #local-m0']);
    assert.deepEqual(suite.browser.problems([/503/]), []);
  });

  it('shows the last receipt, reprints it and starts the next order', async () => {
    const { page } = suite.browser;
    await page.setViewportSize({ width: 1600, height: 1000 });
    await page.goto(`${suite.backoffice.origin}/receipt`);
    await page.getByRole('heading', { name: 'Order Placed' }).waitFor();
    await page.getByText(/^local-m1 · \d\d:\d\d [AP]M$/).waitFor();
    const preview = page.getByRole('article', { name: 'Receipt preview' });
    assert.match(await preview.innerText(), /^Harbour Lane Café\n/);
    await page.waitForFunction(() => {
      const card = document.querySelector('.receipt-done-card');
      return card && getComputedStyle(card).opacity === '1';
    });
    await shot(page, 'last-1600');
    await page.getByRole('button', { name: 'Print' }).click();
    await page.getByText('Receipt printed').waitFor(); // outside the desktop shell nothing is sent
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await page.setViewportSize({ width: 800, height: 600 });
    await shot(page, 'last-800-other-theme');
    await page.getByRole('button', { name: 'New Order' }).click();
    await until(() => new URL(page.url()).pathname === '/', 'the terminal');
    assert.deepEqual(suite.browser.problems(), []);
  });
});
