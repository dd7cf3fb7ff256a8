import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { OWNER, signedInSuite, until } from './harness.mjs';

const ALL_ON = { tables: true, kitchenDisplay: true, modifiers: true, combos: true, tips: true, giftCards: true, customers: true, inventory: true, cashDrawer: true };
const KDS_DEVICE = { transport: 'network', serialPort: '', serialBaudRate: 9600, networkHost: '127.0.0.1', networkPort: 9000 };

/** A restaurant terminal's settings, written as the settings store writes them. */
function seedSettings(context, extra = {}) {
  const stored = JSON.stringify({ state: { businessProfile: 'restaurant', features: ALL_ON, ...extra }, version: 0 });
  return context.addInitScript((value) => {
    if (!localStorage.getItem('pos-settings')) localStorage.setItem('pos-settings', value);
  }, stored);
}

/** Stands in for the desktop shell's page object: records each command, answers a kitchen ticket as sent. */
function fakeShell() {
  window.__ZORVU__ = {
    Channel: class {},
    async invoke(command, args = {}) {
      window.__e2eShellCall(command, args);
      if (command.startsWith('send_kds_ticket_')) return `KDS ticket sent to ${args.host}:${args.port}`;
      return null;
    },
  };
}

const storedCart = (page) => page.evaluate(() => JSON.parse(localStorage.getItem('pos-active-cart') ?? 'null')?.state?.items ?? []);
const sizes = [[1600, 1000], [800, 600]];
/** The screen at both window sizes, in the theme it has and in the other one. */
async function screenshots(page, name) {
  const toggle = page.getByRole('button', { name: 'Toggle theme' });
  for (const theme of ['', '-other-theme']) {
    for (const [width, height] of sizes) {
      await page.setViewportSize({ width, height });
      await page.screenshot({ path: `/tmp/kitchen-${name}${theme}-${width}x${height}.png` });
    }
    await toggle.click();
  }
  await page.setViewportSize({ width: 1600, height: 1000 });
}

describe('kitchen and catalogue screens', () => {
  const suite = signedInSuite({ setup: ({ browser }) => browser.page.setViewportSize({ width: 1600, height: 1000 }) });

  /** An order of the named dishes, sent to the kitchen. */
  async function sendToKitchen(...lines) {
    const menu = (await suite.api('GET', '/pos/menu-items')).items;
    const items = lines.map(([name, quantity, notes]) => ({ menu_item_id: menu.find((item) => item.name === name).id, quantity, notes }));
    const order = await suite.api('POST', '/pos/orders', { location_id: 1, type: 'dine_in', items });
    await suite.api('POST', `/pos/orders/${order.id}/send-to-kitchen`);
    return order;
  }
  const journal = async (method, path) => (await suite.backoffice.journal()).filter((e) => e.method === method && e.path.startsWith(path));

  it('shows kitchen tickets as they arrive, bumps them by touch and key, filters by station and forwards new ones once', async () => {
    const { page, context } = suite.browser;
    const shellCalls = [];
    await context.exposeBinding('__e2eShellCall', (_source, command, args) => shellCalls.push({ command, args }));
    await context.addInitScript(fakeShell);
    await seedSettings(context, { kdsHardware: KDS_DEVICE });
    const first = await sendToKitchen(['Club Sandwich', 2, 'No mayo'], ['Flat White', 1]);

    await page.goto(`${suite.backoffice.origin}/kds`);
    await page.getByRole('heading', { name: 'Kitchen Display', level: 1 }).waitFor();
    await page.getByText('Station: all').waitFor();
    const tickets = page.getByRole('article');
    await until(async () => (await tickets.count()) === 2, 'the two tickets of the first order');
    await until(() => suite.backoffice.sockets().then((s) => JSON.stringify(s).includes(`owner:${OWNER.userId}`)), 'the realtime subscription');

    // A new order reaches the screen through the server's realtime event alone.
    const second = await sendToKitchen(['Butter Croissant', 3]);
    await until(async () => (await tickets.count()) === 3, 'the ticket of the second order');
    const kitchenTicket = page.getByRole('article', { name: `Ticket #${first.order_number}` }).filter({ hasText: 'Club Sandwich' });
    await kitchenTicket.getByText('No mayo').waitFor();
    assert.match(await kitchenTicket.getByRole('timer').textContent(), /^0[0-1]:\d\d$/);
    await screenshots(page, 'kds');

    await kitchenTicket.getByRole('button', { name: 'Start Cooking' }).click();
    await kitchenTicket.getByRole('button', { name: 'Mark Ready' }).waitFor();
    // The screen moves the ticket before the bump reaches the server.
    await until(async () => (await journal('PUT', '/pos/kds/items/')).length > 0, 'the touched bump');
    const bumps = await journal('PUT', '/pos/kds/items/');
    assert.deepEqual(bumps.map((e) => [e.path, e.body, e.status]), [[`/pos/kds/items/${first.items[0].id}`, { status: 'cooking' }, 200]]);
    await until(async () => (await journal('GET', '/pos/kds/orders')).length >= 3, 'the reload after the bump event');

    // Key 3 bumps the third card, the croissants of the second order.
    await page.keyboard.press('3');
    await until(async () => (await journal('PUT', '/pos/kds/items/')).length === 2, 'the keyed bump');
    assert.deepEqual((await journal('PUT', '/pos/kds/items/'))[1].body, { status: 'cooking' });
    await page.getByRole('article', { name: `Ticket #${second.order_number}` }).getByRole('button', { name: 'Mark Ready' }).waitFor();

    // Each ticket that was new on arrival went to the kitchen device exactly once.
    const sent = shellCalls.filter((c) => c.command === 'send_kds_ticket_network');
    assert.deepEqual(sent.map((c) => [c.args.host, c.args.port, c.args.ticket.station, c.args.ticket.items.map((i) => `${i.quantity}x ${i.name}`).join(', ')]).sort(), [
      ['127.0.0.1', 9000, 'Bar', '1x Flat White'],
      ['127.0.0.1', 9000, 'Kitchen', '2x Club Sandwich'],
      ['127.0.0.1', 9000, 'Kitchen', '3x Butter Croissant'],
    ]);
    assert.deepEqual(sent.find((c) => c.args.ticket.station === 'Kitchen').args.ticket.items[0], { name: 'Club Sandwich', quantity: 2, notes: 'No mayo', modifiers: [] });

    // The station filter asks the server for that station and survives a reload of the page.
    const station = page.getByRole('combobox', { name: 'Station' });
    assert.deepEqual(await station.locator('option').allTextContents(), ['All stations', 'Bar']);
    await station.selectOption('bar');
    await page.getByText('Station: bar').waitFor();
    await until(async () => (await tickets.count()) === 1, 'the bar ticket alone');
    assert.ok((await journal('GET', '/pos/kds/orders')).some((e) => e.query.station === 'bar'));
    const loads = (await journal('GET', '/pos/kds/orders')).length;
    await suite.backoffice.push(`owner:${OWNER.userId}`, { type: 'pos:order:preparing', order_id: first.id });
    await until(async () => (await journal('GET', '/pos/kds/orders')).length === loads + 1, 'the reload after a pushed event');
    await suite.backoffice.push(`owner:${OWNER.userId}`, { type: 'pos:stock:low', product_id: 1 });
    await page.reload();
    await page.getByText('Station: bar').waitFor();
    await until(async () => (await tickets.count()) === 1, 'the bar ticket after the page reload');
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('moves a ticket one step for a held key, leaves Enter on a focused button to it, and forwards no ticket twice', async () => {
    const { page, context } = suite.browser;
    const shellCalls = [];
    await context.exposeBinding('__e2eShellCall', (_source, command, args) => shellCalls.push({ command, args }));
    await context.addInitScript(fakeShell);
    await seedSettings(context, { kdsHardware: KDS_DEVICE });
    const first = await sendToKitchen(['Club Sandwich', 1], ['Flat White', 2]);
    const second = await sendToKitchen(['Butter Croissant', 3]);
    await page.goto(`${suite.backoffice.origin}/kds`);
    const tickets = page.getByRole('article');
    await until(async () => (await tickets.count()) === 3, 'the three tickets');
    const bumps = async () => (await journal('PUT', '/pos/kds/items/')).map((e) => [e.path, e.body.status]);

    // Key 1 held down: the browser repeats it, the ticket moves one step.
    await page.keyboard.down('1');
    await page.keyboard.down('1');
    await page.keyboard.down('1');
    await page.keyboard.up('1');
    await until(async () => (await bumps()).length === 1, 'the held key\'s bump');
    // Enter on the focused theme button presses that button; key 3 then marks the end of the keys.
    const theme = () => page.evaluate(() => JSON.parse(localStorage.getItem('theme-store') ?? 'null')?.state?.theme ?? 'dark');
    const themeBefore = await theme();
    await page.getByRole('button', { name: 'Toggle theme' }).focus();
    await page.keyboard.press('Enter');
    await until(async () => (await theme()) !== themeBefore, 'the theme to change');
    await page.keyboard.press('3');
    await until(async () => (await bumps()).length === 2, 'the bump of key 3');
    const [kitchenId, croissantId] = [first.items[0].id, second.items[0].id];
    assert.deepEqual(await bumps(), [[`/pos/kds/items/${kitchenId}`, 'cooking'], [`/pos/kds/items/${croissantId}`, 'cooking']]);

    // Away and back, then a restart of the page: the still-new bar ticket is not sent again.
    const loads = async () => (await journal('GET', '/pos/kds/orders')).length;
    const go = (path) => page.evaluate((to) => {
      window.history.pushState({}, '', to);
      window.dispatchEvent(new window.PopStateEvent('popstate'));
    }, path);
    let before = await loads();
    await go('/');
    await page.getByRole('heading', { name: 'Kitchen Display', level: 1 }).waitFor({ state: 'detached' });
    await go('/kds');
    await until(async () => (await loads()) > before && (await tickets.count()) === 3, 'the screen reopened');
    before = await loads();
    await page.reload();
    await until(async () => (await loads()) > before && (await tickets.count()) === 3, 'the screen after a restart');
    await page.getByRole('article', { name: `Ticket #${first.order_number}` }).filter({ hasText: 'Flat White' }).getByRole('button', { name: 'Start Cooking' }).waitFor();
    const sent = shellCalls.filter((c) => c.command === 'send_kds_ticket_network').map((c) => c.args.ticket.items.map((i) => i.name).join(', '));
    assert.deepEqual(sent.sort(), ['Butter Croissant', 'Club Sandwich', 'Flat White']);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('colours tickets by status and timers by age; a reply with one malformed ticket shows none', async () => {
    const { page, context } = suite.browser;
    await seedSettings(context);
    const ago = (minutes) => new Date(Date.now() - minutes * 60_000).toISOString();
    const line = (name, qty, notes) => ({ name, qty, ...(notes ? { notes } : {}) });
    const orders = [
      { id: 11, number: 'A-0011', station: 'Grill', status: 'new', created_at: ago(12), items: [line('Steak frites', 2, 'One medium, one rare'), line('Side salad', 1)] },
      { id: 12, number: 'A-0012', station: 'Grill', status: 'cooking', created_at: ago(6), items: [line('Club Sandwich', 1, 'No mayo')] },
      { id: 13, number: 'A-0013', status: 'new', created_at: ago(1), items: [line('Tomato soup', 3)] },
      { id: 14, number: 'A-0014', station: 'Bar', status: 'ready', created_at: ago(9), items: [line('Flat White', 2), line('Lemonade', 1)] },
      { id: 15, number: 'A-0015', station: 'Bar', status: 'served', created_at: ago(20), items: [line('Espresso', 1)] },
    ];
    await suite.backoffice.fault({ path: '/pos/kds/orders', method: 'GET', status: 200, body: { orders }, times: 1 });
    await page.goto(`${suite.backoffice.origin}/kds`);
    const tickets = page.getByRole('article');
    await until(async () => (await tickets.count()) === 5, 'the five tickets');
    assert.deepEqual(await tickets.evaluateAll((cards) => cards.map((card) => card.dataset.status)), ['new', 'cooking', 'new', 'ready', 'served']);
    assert.match(await tickets.nth(0).getByRole('timer').getAttribute('class'), /urgency-critical/);
    assert.match(await tickets.nth(1).getByRole('timer').getAttribute('class'), /urgency-warning/);
    assert.match(await tickets.nth(2).getByRole('timer').getAttribute('class'), /urgency-plain/);
    assert.equal(await tickets.nth(2).locator('.kds-station').textContent(), 'KITCHEN');
    assert.equal(await tickets.nth(3).getByRole('timer').count(), 0);
    await page.keyboard.press('ArrowRight');
    await screenshots(page, 'kds-statuses');

    await suite.backoffice.fault({ path: '/pos/kds/orders', method: 'GET', status: 200, body: { orders: [...orders, { id: 16, items: [line('Soup', '2')] }] }, times: 1 });
    await until(() => suite.backoffice.sockets().then((s) => JSON.stringify(s).includes(`owner:${OWNER.userId}`)), 'the realtime subscription');
    await suite.backoffice.push(`owner:${OWNER.userId}`, { type: 'pos:order:created', order_id: 16 });
    await page.getByText('No active tickets').waitFor();
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('shows the floor and opens the terminal for a table; a failed load says so', async () => {
    const { page, context } = suite.browser;
    await seedSettings(context);
    await suite.api('PUT', '/pos/tables/3/status', { status: 'occupied' });
    await page.goto(`${suite.backoffice.origin}/tables`);
    const cards = page.locator('.table-card');
    await until(async () => (await cards.count()) === 10, 'the ten tables');
    const third = cards.nth(2);
    assert.equal(await third.locator('.table-status').textContent(), 'SEATED');
    assert.equal(await third.locator('.table-guests').textContent(), '0/2 guests');
    await screenshots(page, 'tables');
    await third.click();
    await until(() => page.url().endsWith('/?table=3&table_id=3'), 'the terminal for table 3, with its id');

    await suite.backoffice.fault({ path: '/pos/tables', method: 'GET', status: 500, body: { message: 'down' } });
    await page.goto(`${suite.backoffice.origin}/tables`);
    await page.getByText('Failed to load tables').waitFor();
    assert.deepEqual(suite.browser.problems([/status of 500/]), []);
  });

  it('adds menu items and combos to the active cart and lists modifier groups', async () => {
    const { page, context } = suite.browser;
    await seedSettings(context);
    await page.goto(`${suite.backoffice.origin}/menu`);
    await page.getByRole('heading', { name: 'Menu Items', level: 1 }).waitFor();
    const latte = page.locator('.menu-card', { hasText: 'Flat White' });
    await latte.waitFor();
    await screenshots(page, 'menu');
    await latte.click();
    await latte.click();
    await page.getByText('Added Flat White').first().waitFor();
    await page.getByPlaceholder('Search menu...').fill('zzz');
    await page.getByText('No items match').waitFor();
    assert.deepEqual((await storedCart(page)).map((line) => [line.name, line.quantity]), [['Flat White', 2]]);

    await page.goto(`${suite.backoffice.origin}/combos`);
    const lunch = page.getByRole('region', { name: 'Lunch Combo' });
    await lunch.getByText('1× Club Sandwich').waitFor();
    await screenshots(page, 'combos');
    await lunch.getByRole('button', { name: 'Add to Order' }).click();
    await page.getByText('Added combo: Lunch Combo').waitFor();
    assert.deepEqual((await storedCart(page)).map((line) => [line.name, line.quantity, line.unitPrice]), [['Flat White', 2, 3.9], ['Lunch Combo', 1, 12]]);

    await page.goto(`${suite.backoffice.origin}/modifiers`);
    await page.getByText('Ingredient modifiers with price deltas').waitFor();
    await page.locator('.modifier-options li').first().waitFor();
    assert.match(await page.locator('.modifier-group-head').first().textContent(), /min \d+ · max \d+/);
    assert.ok((await page.locator('.modifier-options li').allTextContents()).every((text) => /\+\$\d+\.\d\d$/.test(text)));
    await screenshots(page, 'modifiers');
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('saves a quick edit of price, stock and availability', async () => {
    const { page, context } = suite.browser;
    await seedSettings(context);
    await page.goto(`${suite.backoffice.origin}/products/quick`);
    await page.getByRole('heading', { name: 'Product Quick Edit', level: 1 }).waitFor();
    await page.getByPlaceholder('Search products...').fill('flat white');
    const price = page.getByLabel('New price of Flat White');
    // Typed key by key over the selected value, as an operator would.
    await price.click();
    await page.keyboard.press('Control+A');
    await price.pressSequentially('4.25');
    await page.getByLabel('Stock of Flat White').fill('17.8');
    await page.getByLabel('Flat White available').uncheck();
    await screenshots(page, 'quick-edit');
    await page.getByRole('row', { name: /Flat White/ }).getByRole('button', { name: 'Save' }).click();
    await page.getByText('Updated Flat White').waitFor();
    const [update] = await journal('PUT', '/pos/menu-items/');
    assert.deepEqual([update.body, update.status], [{ price: 4.25, stock: 17.8, available: false }, 200]);
    // The catalogue reloads with the saved price; the row shows the back office's figures.
    await page.getByRole('row', { name: /Flat White/ }).getByText('$4.25').waitFor();
    assert.equal(await price.inputValue(), '4.25');
    assert.deepEqual(suite.browser.problems(), []);
  });
});
