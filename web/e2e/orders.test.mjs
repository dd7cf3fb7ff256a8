import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, until } from './harness.mjs';
import { stored } from './sales.mjs';

const MANAGER = {
  id: '201', posUserId: '1201', locationId: 1, name: 'Maya Okafor', role: 'manager',
  capabilities: { canVoid: true, canRefund: true, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 100 },
};
const CASHIER = {
  id: '202', posUserId: '1202', locationId: 1, name: 'Sam Rivera', role: 'cashier',
  capabilities: { canVoid: false, canRefund: false, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 10 },
};
const FLAT_WHITE = { menu_item_id: 3, name: 'Flat White', quantity: 2, unit_price: 3.9, tax_rate: 0, discount_pct: 0, notes: '' };
const ESPRESSO = { menu_item_id: 1, name: 'Espresso', quantity: 1, unit_price: 2.8, tax_rate: 0, discount_pct: 0, notes: '' };

/** A registered terminal with the operator signed in, and any further stores, written once per tab. */
function seedStores(context, employee, extra = {}) {
  const stores = {
    'pos-terminal-context': { locationId: 1, terminalId: 1 },
    'employee-session': { employee, isActive: true },
    ...extra,
  };
  return context.addInitScript((entries) => {
    if (window.sessionStorage.getItem('e2e-seeded')) return;
    window.sessionStorage.setItem('e2e-seeded', '1');
    for (const [name, value] of Object.entries(entries)) localStorage.setItem(name, value);
  }, Object.fromEntries(Object.entries(stores).map(([name, state]) => [name, JSON.stringify({ state, version: 0 })])));
}


describe('orders, held orders and manager actions', () => {
  const suite = signedInSuite({
    operator: false,
    async setup({ api }) {
      // Three orders: A-0001 paid in cash, A-0002 open for Alice, A-0003 open.
      await api('POST', '/pos/orders', { location_id: 1, items: [FLAT_WHITE] });
      await api('POST', '/pos/orders/1/payment', { payment_method: 'cash', amount_paid: 10 });
      await api('POST', '/pos/orders', { location_id: 1, items: [FLAT_WHITE, ESPRESSO], customer_name: 'Alice Moreau' });
      await api('POST', '/pos/orders', { location_id: 1, items: [ESPRESSO] });
    },
  });
  const requests = async (method, pattern) =>
    (await suite.backoffice.journal()).filter((e) => e.method === method && pattern.test(e.path));
  /** Opens a screen and waits for its title. */
  const open = async (path, title) => {
    await suite.browser.page.goto(suite.backoffice.origin + path);
    await suite.browser.page.getByRole('heading', { level: 1, name: title }).waitFor();
  };
  const shoot = async (name) => {
    for (const [width, height] of [[1600, 1000], [800, 600]]) {
      await suite.browser.page.setViewportSize({ width, height });
      await suite.browser.page.screenshot({ path: `/tmp/orders-${name}-${width}x${height}.png` });
    }
    await suite.browser.page.setViewportSize({ width: 1280, height: 800 });
  };

  it('lists, searches, filters and voids orders as a manager', async () => {
    const { page } = suite.browser;
    await seedStores(suite.browser.context, MANAGER);
    await open('/orders', 'Orders');
    const rows = page.locator('.order-row');
    await until(async () => (await rows.count()) === 3, 'three orders');
    assert.deepEqual(await page.locator('.order-number').allTextContents(), ['#A-0003', '#A-0002', '#A-0001']);
    await page.getByText('2x Flat White, 1x Espresso').waitFor();
    await page.getByText('Page 1 · 1-3 of 3').waitFor();
    // Open orders can be voided, the paid one cannot.
    assert.equal(await page.getByRole('button', { name: 'Void', exact: true }).count(), 2);
    await shoot('list');
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await shoot('list-dark');
    await page.getByRole('button', { name: 'Toggle theme' }).click();

    await page.getByRole('searchbox').fill('alice');
    await until(async () => (await rows.count()) === 1, 'the search result');
    const searches = await requests('GET', /^\/pos\/orders$/);
    assert.deepEqual(searches.at(-1).query, { page: '1', page_size: '25', search: 'alice' });
    await page.getByRole('searchbox').fill('');
    await page.getByRole('button', { name: 'Paid', exact: true }).click();
    await until(async () => (await page.locator('.order-number').allTextContents()).join() === '#A-0001', 'the paid filter');
    assert.equal((await requests('GET', /^\/pos\/orders$/)).at(-1).query.status, 'paid');
    await page.getByRole('button', { name: 'All', exact: true }).click();
    await until(async () => (await rows.count()) === 3, 'all orders again');

    let asked = '';
    page.once('dialog', (dialog) => {
      asked = dialog.message();
      void dialog.accept();
    });
    await rows.filter({ hasText: '#A-0002' }).getByRole('button', { name: 'Void', exact: true }).click();
    await page.getByText('Order #A-0002 voided').waitFor();
    assert.equal(asked, 'Void order #A-0002? This cannot be undone.');
    await rows.filter({ hasText: '#A-0002' }).getByText('Voided').waitFor();
    const voids = await requests('POST', /^\/pos\/orders\/2\/void$/);
    assert.deepEqual(voids.map((e) => [e.status, e.body]), [[200, { reason: 'Manager void' }]]);

    // Declining the prompt sends nothing; pressing a row opens it for payment.
    page.once('dialog', (dialog) => void dialog.dismiss());
    await rows.filter({ hasText: '#A-0003' }).getByRole('button', { name: 'Void', exact: true }).click();
    assert.equal((await requests('POST', /^\/pos\/orders\/3\/void$/)).length, 0);
    await rows.filter({ hasText: '#A-0003' }).click();
    await page.waitForURL(`${suite.backoffice.origin}/payment/3`);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('reopens a paid order after the manager override', async () => {
    const { page } = suite.browser;
    await seedStores(suite.browser.context, MANAGER);
    await open('/override', 'Manager Actions');
    await page.getByText('Actions available to Manager. Locked actions require a manager to sign in.').waitFor();
    await shoot('override');
    await page.getByRole('button', { name: 'Reopen paid order' }).click();
    await page.getByText('Manager override approved - select a paid order below to reopen it.').waitFor();
    assert.equal(await page.getByRole('button', { name: 'Void', exact: true }).count(), 0);
    await page.getByRole('button', { name: 'Reopen', exact: true }).click();
    await page.getByText('Order #A-0001 reopened').waitFor();
    const reopens = await requests('PUT', /^\/pos\/orders\/1\/status$/);
    assert.deepEqual(reopens.map((e) => [e.status, e.body]), [[200, { status: 'pending' }]]);
    assert.equal((await suite.api('GET', '/pos/orders/1')).status, 'pending');
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('keeps a cashier away from voids, reopening, refunds and staff, and holds discounts to the limit', async () => {
    const { page } = suite.browser;
    await seedStores(suite.browser.context, CASHIER);
    await open('/orders', 'Orders');
    await page.locator('.order-row').first().waitFor();
    assert.equal(await page.getByRole('button', { name: 'Void', exact: true }).count(), 0);
    await open('/orders?reopen=1', 'Orders');
    await page.getByText('Manager approval needed').waitFor();
    await open('/override', 'Manager Actions');
    await page.getByText('Actions available to Cashier. Locked actions require a manager to sign in.').waitFor();
    for (const label of ['Void order', 'Process refund', 'Reopen paid order']) {
      assert.equal(await page.getByRole('button', { name: label }).isDisabled(), true, label);
    }
    await open('/refund/1', 'Refund');
    await page.getByText("You don't have permission to issue refunds. A manager or store manager must sign in.").waitFor();
    await shoot('manager-required');
    await open('/staff', 'Staff');
    await page.getByText("You don't have permission to manage staff. A manager or store manager must sign in.").waitFor();

    // The order with id 3 has a subtotal of 2.80: the 10 % limit allows 0.28 off. The screen is
    // opened inside the app, since it goes one step back when done.
    await open('/orders', 'Orders');
    await page.evaluate(() => {
      window.history.pushState({}, '', '/discount/3');
      window.dispatchEvent(new window.PopStateEvent('popstate'));
    });
    await page.getByRole('heading', { level: 1, name: 'Apply Discount' }).waitFor();
    const value = page.getByRole('spinbutton', { name: 'Discount %' });
    await value.fill('25');
    await page.getByRole('button', { name: 'Apply 25%' }).click();
    // A toast leaves after a few seconds, which a loaded machine may take to reach the next step:
    // the toasts shown now are marked, and the flat refusal must bring a toast of its own.
    await page.locator('[data-sonner-toast]', { hasText: 'Your discount limit is 10%' }).waitFor();
    await page.evaluate(() => {
      for (const toast of document.querySelectorAll('[data-sonner-toast]')) toast.setAttribute('data-e2e-seen', '');
    });
    await page.getByRole('button', { name: 'Flat amount' }).click();
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('1');
    await page.getByRole('button', { name: /^Apply .*1\.00$/ }).click();
    await page.locator('[data-sonner-toast]:not([data-e2e-seen])', { hasText: 'Your discount limit is 10%' }).waitFor();
    assert.equal((await requests('POST', /\/discount$/)).length, 0);
    // The refusals cover the top of the screen until they leave, and one under the pointer stays
    // while it is read: the pointer moves off, as an operator's hand would, and they are let go.
    await page.mouse.move(1, 1);
    await until(async () => (await page.locator('[data-sonner-toast]').count()) === 0, 'the refusals to leave');
    await page.getByRole('button', { name: 'Percent' }).click();
    await page.getByRole('spinbutton', { name: 'Discount %' }).fill('10');
    await shoot('discount');
    await page.getByRole('button', { name: 'Apply 10%' }).click();
    await page.getByText('Discount applied').waitFor();
    await page.waitForURL(`${suite.backoffice.origin}/orders`);
    const discounts = await requests('POST', /^\/pos\/orders\/3\/discount$/);
    assert.deepEqual(discounts.map((e) => [e.status, e.body]), [[200, { discount_type: 'percent', discount_value: 10 }]]);
    // 2.80 less 0.28, with the location's 8 % on the 2.52 left: 0.20.
    assert.equal((await suite.api('GET', '/pos/orders/3')).total, 2.72);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('refunds a paid cash order as a manager and gives the cash back from the drawer', async () => {
    const { page } = suite.browser;
    await seedStores(suite.browser.context, MANAGER);
    await open('/refund/1', 'Refund');
    await page.getByText('Order #1').waitFor();
    await page.getByRole('button', { name: 'Partial Refund' }).click();
    assert.equal(await page.getByRole('button', { name: /^Issue / }).isDisabled(), true);
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('2.5');
    await page.getByRole('combobox', { name: 'Reason' }).selectOption('Wrong item');
    await page.getByRole('button', { name: /^Issue .*2\.50$/ }).click();
    const dialog = page.getByRole('dialog', { name: 'Confirm refund' });
    await dialog.getByText('This action cannot be undone.').waitFor();
    await shoot('refund-confirm');
    await dialog.getByRole('button', { name: 'Refund' }).click();
    await page.getByText('Refund processed').waitFor();
    await page.waitForURL(`${suite.backoffice.origin}/receipts`);
    const refunds = await requests('POST', /^\/pos\/orders\/1\/refund$/);
    assert.deepEqual(refunds.map((e) => [e.status, e.body]), [[200, { amount: 2.5, reason: 'Wrong item' }]]);
    // The order was paid in cash on the server; no local receipt holds it.
    const drawer = await stored(page, 'pos-cash-drawer');
    assert.deepEqual(drawer.movements.map((m) => [m.type, m.amount, m.reason]), [['refund', 2.5, '1']]);

    // A full refund of an order that was never paid is refused by the server.
    await open('/refund/3', 'Refund');
    await page.getByRole('button', { name: 'Issue Full Refund' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Refund' }).click();
    await page.getByText('Refund failed').waitFor();
    await open('/refund/current', 'Refund');
    await page.getByRole('button', { name: 'Issue Full Refund' }).click();
    await page.getByRole('dialog').getByRole('button', { name: 'Refund' }).click();
    await page.getByText('Select a valid order before refunding.').waitFor();
    assert.deepEqual(suite.browser.problems([/status of 409/]), []);
  });

  it('resumes a server held order and releases a local one into the cart', async () => {
    const { page } = suite.browser;
    await suite.api('POST', '/pos/orders/3/hold', { note: 'Back soon' });
    const local = {
      id: 'held_e2e00001', label: 'Window seat', tableNumber: '4', note: 'No rush', createdAt: new Date().toISOString(),
      items: [{ id: '2::', name: 'Latte', price: 3.5, quantity: 3 }],
    };
    await seedStores(suite.browser.context, MANAGER, { 'pos-held-orders': { orders: [local] } });
    await open('/held-orders', 'Held Orders');
    await page.getByText('#A-0003').waitFor();
    await page.getByText('No rush').waitFor();
    await page.getByText(/^1 items · .* · Table 4$/).waitFor();
    await shoot('held');

    await page.getByRole('button', { name: 'Release' }).click();
    await page.getByText('Released Window seat').waitFor();
    await page.waitForURL(`${suite.backoffice.origin}/?table=4`);
    let cart = await stored(page, 'pos-active-cart');
    assert.deepEqual(cart.items.map((l) => [l.productId, l.name, l.quantity, l.unitPrice]), [[2, 'Latte', 3, 3.5]]);
    assert.equal(cart.tableNumber, '4');
    assert.deepEqual((await stored(page, 'pos-held-orders')).orders, []);

    // A server order cannot join a cart that already holds lines.
    await open('/held-orders', 'Held Orders');
    await page.getByRole('button', { name: 'Resume' }).click();
    await page.getByText('Finish or clear the current order before bringing back another.').waitFor();
    await page.evaluate(() => localStorage.removeItem('pos-active-cart'));
    await page.reload();
    await page.getByRole('button', { name: 'Resume' }).click();
    await page.getByText('Resumed order #A-0003').waitFor();
    await page.waitForURL(`${suite.backoffice.origin}/`);
    cart = await stored(page, 'pos-active-cart');
    assert.equal(cart.serverOrderId, 3);
    assert.deepEqual(cart.items.map((l) => [l.productId, l.name, l.quantity, l.unitPrice]), [[1, 'Espresso', 1, 2.8]]);
    assert.equal((await requests('POST', /\/hold$/)).length, 1);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('edits a staff member and deactivates another as a manager', async () => {
    const { page } = suite.browser;
    await seedStores(suite.browser.context, MANAGER);
    await open('/staff', 'Staff');
    await page.getByText('Manage PINs and permissions for this location').waitFor();
    await page.getByRole('button', { name: /Sam Rivera/ }).click();
    const editor = page.getByRole('dialog', { name: 'Sam Rivera' });
    await editor.getByText('Role and permissions at this location').waitFor();
    await editor.getByRole('combobox', { name: 'Role' }).selectOption('server');
    await editor.getByRole('switch', { name: /Void orders/ }).click();
    await editor.getByRole('spinbutton', { name: 'Max discount %' }).fill('15');
    await editor.getByPlaceholder('Leave blank to keep current').pressSequentially('48a21');
    assert.equal(await editor.getByPlaceholder('Leave blank to keep current').inputValue(), '4821');
    await shoot('staff-editor');
    await editor.getByRole('button', { name: 'Save' }).click();
    await page.getByText('Saved — PIN reset').waitFor();
    await until(async () => (await page.getByText('Server', { exact: true }).count()) === 1, 'the reloaded list');
    const updates = await requests('PATCH', /^\/pos\/users\/update$/);
    assert.equal(updates.length, 1);
    assert.equal(updates[0].status, 200);
    // The request log never keeps a PIN; the stand-in does, so it is checked there.
    assert.deepEqual({ ...updates[0].body, pin: undefined }, {
      id: 202, name: 'Sam Rivera', role: 'server', is_active: true, max_discount_pct: 15,
      can_void: true, can_refund: false, can_open_drawer: true, can_apply_discount: true, pin: undefined,
    });
    const verify = await suite.api('POST', '/pos/users/verify-pin', { location_id: 1, user_id: 202, pin: '4821' });
    assert.equal(verify.role, 'server');

    await page.getByRole('button', { name: /Jordan Lee/ }).click();
    await page.getByRole('dialog', { name: 'Jordan Lee' }).getByRole('button', { name: 'Deactivate' }).click();
    await page.getByText('Jordan Lee deactivated').waitFor();
    await page.getByText('(inactive)').waitFor();
    await shoot('staff');
    assert.deepEqual(suite.browser.problems(), []);
  });
});
