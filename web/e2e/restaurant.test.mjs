import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { launchBrowser, OWNER, signedInSuite, signInDirectly, signInOperatorDirectly, until } from './harness.mjs';

const ALL_ON = { tables: true, kitchenDisplay: true, modifiers: true, combos: true, tips: false, giftCards: true, customers: true, inventory: true, cashDrawer: false };

/** A restaurant terminal's settings, written as the settings store writes them. */
function seedSettings(context) {
  const stored = JSON.stringify({ state: { businessProfile: 'restaurant', features: ALL_ON }, version: 0 });
  return context.addInitScript((value) => {
    if (!localStorage.getItem('pos-settings')) localStorage.setItem('pos-settings', value);
  }, stored);
}

const stored = (page, name) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null')?.state ?? null, name);
const cartLines = async (page) => ((await stored(page, 'pos-active-cart'))?.items ?? []).map((line) => [line.name, line.quantity]);
const tile = (page, name) => page.getByRole('button', { name: new RegExp(`^${name}`) });
const panel = (page) => page.getByRole('complementary', { name: 'Current order' });
const OPEN = ['pending', 'confirmed', 'preparing', 'ready', 'served', 'held', 'open', 'sent'];

describe('a restaurant service', () => {
  const suite = signedInSuite({ setup: ({ browser }) => seedSettings(browser.context) });
  const journal = async (method, path) => (await suite.backoffice.journal()).filter((e) => e.method === method && e.path === path);
  const orders = async () => (await suite.api('GET', '/pos/orders?page_size=200')).orders;
  const ownerSockets = async () => (await suite.backoffice.sockets()).filter((s) => JSON.stringify(s).includes(`owner:${OWNER.userId}`)).length;
  const go = (page, path) => page.goto(`${suite.backoffice.origin}${path}`);

  /** A second terminal on the same account, showing the kitchen display. */
  async function openKitchen() {
    const kitchen = await launchBrowser();
    await signInDirectly(kitchen, suite.backoffice);
    await signInOperatorDirectly(kitchen);
    await seedSettings(kitchen.context);
    return kitchen;
  }

  async function payFromOrders(page, orderNumber) {
    await go(page, '/orders');
    await page.getByText(`#${orderNumber}`).click();
    await page.waitForURL((url) => url.pathname.startsWith('/payment/'));
    await page.getByRole('button', { name: 'Card', exact: true }).click();
    await page.getByRole('button', { name: 'Add Payment' }).click();
    await page.getByRole('button', { name: /^Finalize / }).click();
  }

  it('books a table order on its table, sends it to an open kitchen display at once, keeps its note through a hold, and frees the table once paid', async () => {
    const { page } = suite.browser;
    const table = await suite.api('POST', '/pos/tables', { label: 'Patio 3', seats: 4 });
    await go(page, '/');
    await tile(page, 'Espresso').waitFor();
    await until(async () => (await ownerSockets()) >= 1, 'the till on the realtime channel');

    const kitchen = await openKitchen();
    try {
      await go(kitchen.page, '/kds');
      await kitchen.page.getByText('No active tickets').waitFor();
      // Gone with any reload of the page: the ticket must come without one.
      await kitchen.page.evaluate(() => { window.__sameKitchenPage = true; });
      await until(async () => (await ownerSockets()) >= 2, 'the kitchen display on the realtime channel');

      // Tables → the table → two dishes, one with an allergy note.
      await go(page, '/tables');
      await page.getByRole('button', { name: /^#Patio 3/ }).click();
      await page.waitForURL((url) => url.pathname === '/' && url.searchParams.get('table_id') === String(table.id));
      await panel(page).getByText('Table Patio 3').waitFor();
      await tile(page, 'Espresso').click();
      await tile(page, 'Avocado Toast').click();
      await panel(page).getByRole('listitem').filter({ hasText: 'Avocado Toast' }).getByRole('button', { name: '+ Add note' }).click();
      await page.getByPlaceholder('Type a note...').fill('sesame allergy');
      await page.getByRole('button', { name: 'Save' }).click();
      await panel(page).getByRole('button', { name: 'Note: sesame allergy' }).waitFor();

      // Held, then released from the held orders: the note and the table come back.
      await panel(page).getByRole('button', { name: 'Hold' }).click();
      await page.getByText('Order held').waitFor();
      await go(page, '/held-orders');
      await page.getByRole('button', { name: 'Release' }).click();
      await page.waitForURL((url) => url.pathname === '/' && url.searchParams.get('table_id') === String(table.id));
      await panel(page).getByRole('button', { name: 'Note: sesame allergy' }).waitFor();

      const loadsBefore = (await journal('GET', '/pos/kds/orders')).length;
      await panel(page).getByRole('button', { name: 'Complete Order' }).click();
      await page.waitForURL((url) => url.pathname === '/orders');
      const [created] = await journal('POST', '/pos/orders');
      assert.equal(created.status, 201);
      assert.equal(created.body.table_id, table.id);
      assert.deepEqual(created.body.items.map((i) => [i.name, i.quantity, i.notes]), [['Espresso', 1, ''], ['Avocado Toast', 1, 'sesame allergy']]);
      const [order] = await orders();
      assert.deepEqual([order.table_id, order.status, order.items.map((i) => i.notes)], [table.id, 'pending', ['', 'sesame allergy']]);

      // The open kitchen display shows it unpaid, on the server's event alone: no reload, no reopening.
      const ticket = kitchen.page.getByRole('article', { name: `Ticket #${order.order_number}` }).filter({ hasText: 'Avocado Toast' });
      await ticket.getByText('sesame allergy').waitFor();
      assert.ok((await journal('GET', '/pos/kds/orders')).length > loadsBefore);
      assert.equal(await kitchen.page.evaluate(() => window.__sameKitchenPage), true);
      assert.equal(new URL(kitchen.page.url()).pathname, '/kds');

      await go(page, '/tables');
      await page.getByRole('button', { name: /^#Patio 3/ }).getByText('SEATED').waitFor();

      await payFromOrders(page, order.order_number);
      await until(async () => (await suite.api('GET', `/pos/orders/${order.id}`)).status === 'paid', 'the payment');
      await go(page, '/tables');
      await page.getByRole('button', { name: /^#Patio 3/ }).getByText('AVAILABLE').waitFor();
      assert.deepEqual(kitchen.problems(), []);
    } finally {
      await kitchen.close();
    }
    assert.deepEqual(suite.browser.problems(), []);
  });

  /** A tab parked on the back office, as another till left it. */
  async function heldTab() {
    const menu = (await suite.api('GET', '/pos/menu-items')).items;
    const sandwich = menu.find((item) => item.name === 'Club Sandwich');
    const tab = await suite.api('POST', '/pos/orders', { location_id: 1, type: 'dine_in', items: [{ menu_item_id: sandwich.id, name: sandwich.name, quantity: 1, unit_price: sandwich.price }] });
    await suite.api('POST', `/pos/orders/${tab.id}/hold`, {});
    return tab;
  }

  async function resume(page, tab) {
    await go(page, '/held-orders');
    await page.getByRole('listitem').filter({ hasText: `#${tab.order_number}` }).getByRole('button', { name: 'Resume' }).click();
    await page.waitForURL((url) => url.pathname === '/');
    await tile(page, 'Espresso').click();
    await until(async () => (await cartLines(page)).length === 2, 'the added line');
  }

  it('keeps a resumed tab one order with every line through Complete Order, Hold and Charge', async () => {
    const { page } = suite.browser;
    const first = await heldTab();
    const second = await heldTab();
    const lines = (order) => order.items.map((i) => [i.name, i.quantity]).sort();

    // Complete Order: the tab goes back to the back office as one order with both lines.
    await resume(page, first);
    await panel(page).getByRole('button', { name: 'Complete Order' }).click();
    await page.waitForURL((url) => url.pathname === '/orders');
    await page.getByText('Order saved to Orders').waitFor();
    let all = await orders();
    const replacement = all.find((o) => o.id !== first.id && o.id !== second.id);
    assert.equal(all.find((o) => o.id === first.id).status, 'voided');
    assert.match(all.find((o) => o.id === first.id).void_reason, /new order/);
    assert.deepEqual(lines(replacement), [['Club Sandwich', 1], ['Espresso', 1]]);
    await payFromOrders(page, replacement.order_number);
    await until(async () => (await suite.api('GET', `/pos/orders/${replacement.id}`)).status === 'paid', 'the replacement paid');

    // Hold is refused with the lines kept (a copy here would be the tab twice); Charge then takes every line once.
    await resume(page, second);
    const creates = (await journal('POST', '/pos/orders')).length;
    await panel(page).getByRole('button', { name: 'Hold' }).click();
    await page.getByText('This tab is held on the back office and has new lines: use Complete Order or Charge to keep them.').waitFor();
    assert.equal(await page.getByText('Order held', { exact: true }).count(), 0);
    assert.deepEqual((await cartLines(page)).sort(), [['Club Sandwich', 1], ['Espresso', 1]]);
    assert.deepEqual((await stored(page, 'pos-held-orders'))?.orders ?? [], []);
    assert.equal((await journal('POST', '/pos/orders')).length, creates);
    await panel(page).getByRole('button', { name: /^Charge / }).click();
    await page.waitForURL((url) => url.pathname === '/payment');
    await page.getByRole('button', { name: /^Confirm Payment/ }).click();
    await page.waitForURL((url) => url.pathname === '/receipt');

    all = await orders();
    assert.deepEqual(all.filter((o) => OPEN.includes(o.status)), []);
    assert.deepEqual(all.filter((o) => o.status === 'voided').map((o) => o.id).sort(), [first.id, second.id].sort());
    const paid = all.filter((o) => o.status === 'paid');
    assert.equal(paid.length, 2);
    for (const order of paid) assert.deepEqual(lines(order), [['Club Sandwich', 1], ['Espresso', 1]]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('keeps Enter on the kitchen display to the kitchen, with lines in the cart', async () => {
    const { page } = suite.browser;
    const menu = (await suite.api('GET', '/pos/menu-items')).items;
    const soup = menu.find((item) => item.name === 'Club Sandwich');
    const order = await suite.api('POST', '/pos/orders', { location_id: 1, items: [{ menu_item_id: soup.id, quantity: 1 }] });
    await go(page, '/');
    await tile(page, 'Espresso').click();
    await until(async () => (await cartLines(page)).length === 1, 'a line in the cart');
    await go(page, '/kds');
    const ticket = page.getByRole('article', { name: `Ticket #${order.order_number}` });
    await ticket.getByRole('button', { name: 'Start Cooking' }).waitFor();
    await page.locator('body').press('Enter');
    await ticket.getByRole('button', { name: 'Mark Ready' }).waitFor();
    await until(async () => (await suite.backoffice.journal()).some((e) => e.method === 'PUT' && e.path.startsWith('/pos/kds/items/')), 'the bump');
    // Arrows then Enter once more, on the one ticket: still the kitchen's.
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('Enter');
    await ticket.getByRole('button', { name: 'Mark Served' }).waitFor();
    assert.equal(new URL(page.url()).pathname, '/kds');
    assert.deepEqual(await cartLines(page), [['Espresso', 1]]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('sells a combo without taking stock of any unrelated item', async () => {
    const { page } = suite.browser;
    const stock = async () => Object.fromEntries((await suite.api('GET', '/pos/menu-items')).items.map((item) => [item.name, item.stock]));
    const before = await stock();
    await go(page, '/combos');
    await page.getByRole('region', { name: 'Lunch Combo' }).getByRole('button', { name: 'Add to Order' }).click();
    await page.getByText('Added combo: Lunch Combo').waitFor();
    await go(page, '/');
    await panel(page).getByRole('button', { name: /^Charge / }).click();
    await page.waitForURL((url) => url.pathname === '/payment');
    await page.getByRole('button', { name: /^Confirm Payment/ }).click();
    await page.waitForURL((url) => url.pathname === '/receipt');
    const [created] = await journal('POST', '/pos/orders');
    assert.deepEqual(created.body.items.map((i) => [i.combo_id, i.menu_item_id, i.name]), [[2, undefined, 'Lunch Combo']]);
    const after = await stock();
    const changed = Object.keys(before).filter((name) => before[name] !== after[name]).sort();
    // The combo's own components, a club sandwich and a lemonade, and nothing else.
    assert.deepEqual(changed.map((name) => [name, before[name] - after[name]]), [['Club Sandwich', 1], ['Lemonade', 1]]);
    assert.deepEqual(suite.browser.problems(), []);
  });
});
