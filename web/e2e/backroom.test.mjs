import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, until } from './harness.mjs';

const LARGE = { width: 1600, height: 1000 };
const SMALL = { width: 800, height: 600 };

const stored = (page, name) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null')?.state ?? null, name);
const posts = async (backoffice, path) => (await backoffice.journal()).filter((e) => e.method === 'POST' && e.path === path);

/** Moves inside the app without a page load, as a link would (the page must be up). */
const go = (page, path) =>
  page.evaluate((to) => {
    window.history.pushState({}, '', to);
    window.dispatchEvent(new window.PopStateEvent('popstate'));
  }, path);

async function shoot(page, name) {
  for (const [size, viewport] of [['large', LARGE], ['small', SMALL]]) {
    await page.setViewportSize(viewport);
    await page.screenshot({ path: `/tmp/backroom-${name}-${size}.png` });
  }
  await page.setViewportSize(LARGE);
}

describe('back-room screens against the stand-in back office', () => {
  const suite = signedInSuite({ setup: ({ browser }) => browser.page.setViewportSize(LARGE) });

  it('receives, adjusts, wastes and transfers stock, and flags what is low', async () => {
    const { page } = suite.browser;
    await suite.api('POST', '/pos/locations', { name: 'Pier Kiosk' });
    await page.goto(`${suite.backoffice.origin}/inventory`);
    await page.getByRole('heading', { name: 'Inventory' }).waitFor();
    await page.getByText('Branch 1').waitFor();
    await page.getByText('2 items low on stock').waitFor();
    await page.getByText('Cinnamon Roll, Banana Bread').waitFor();
    const row = (name) => page.locator('li.inventory-row', { hasText: name });
    await row('Banana Bread').waitFor();
    assert.equal(await row('Banana Bread').getByText('LOW').count(), 1);
    assert.equal(await row('Espresso').getByText('LOW').count(), 0);

    await page.getByPlaceholder('Search items…').fill('cold');
    await until(async () => (await page.getByRole('listitem').count()) === 1, 'the search to leave one row');
    await page.getByPlaceholder('Search items…').fill('');

    const move = async (action, item, quantity, note, destination) => {
      await page.getByRole('button', { name: `${action} ${item}` }).click();
      const dialog = page.getByRole('dialog');
      await dialog.getByRole('heading', { name: `${action}: ${item}` }).waitFor();
      assert.equal(await dialog.getByRole('button', { name: action, exact: true }).isDisabled(), true);
      if (destination) await dialog.getByRole('combobox', { name: 'Destination location' }).selectOption({ label: destination });
      await dialog.getByRole('spinbutton', { name: /Quantity|Change/ }).fill(quantity);
      if (note) await dialog.getByRole('textbox', { name: 'Reason / note (optional)' }).fill(note);
      if (action === 'Transfer' && item === 'Cold Brew') await shoot(page, 'inventory-transfer');
      await dialog.getByRole('button', { name: action, exact: true }).click();
      await page.getByText(`${action} recorded`).waitFor();
      await dialog.waitFor({ state: 'detached' });
    };
    await move('Receive', 'Cinnamon Roll', '2.5', 'Weekly delivery');
    await until(async () => (await row('Cinnamon Roll').textContent()).includes('10.5'), 'the received quantity');
    await move('Waste', 'Cold Brew', '4', '   ');
    await move('Adjust', 'Espresso', '3');
    await move('Transfer', 'Cold Brew', '6', 'Kiosk top-up', 'Pier Kiosk');
    await until(async () => (await row('Cold Brew').textContent()).includes('30'), 'the quantity after waste and transfer');
    await page.getByText('1 item low on stock').waitFor();
    await shoot(page, 'inventory');
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await page.getByRole('button', { name: 'Transfer Cold Brew' }).click();
    await shoot(page, 'inventory-dark');
    await page.getByRole('button', { name: 'Cancel' }).click();

    const stock = async (branch) => Object.fromEntries((await suite.api('GET', `/pos/stock/inventory?branch_id=${branch}`)).items.map((i) => [i.name, i]));
    const here = await stock(1);
    const id = (name) => here[name].id;
    const bodies = async (path) => (await posts(suite.backoffice, path)).map((e) => e.body);
    assert.deepEqual(await bodies('/pos/stock/receive'), [{ branch_id: 1, product_id: id('Cinnamon Roll'), quantity: 2.5, note: 'Weekly delivery', employee_id: 201 }]);
    assert.deepEqual(await bodies('/pos/stock/waste'), [{ branch_id: 1, product_id: id('Cold Brew'), quantity: 4, note: null, employee_id: 201 }]);
    assert.deepEqual(await bodies('/pos/stock/adjust'), [{ branch_id: 1, product_id: id('Espresso'), quantity: 3, note: null, employee_id: 201 }]);
    assert.deepEqual(await bodies('/pos/stock/transfer'), [
      { from_branch_id: 1, to_branch_id: 2, product_id: id('Cold Brew'), quantity: 6, note: 'Kiosk top-up', employee_id: 201 },
    ]);
    assert.deepEqual(
      [here['Cinnamon Roll'].quantity, here['Cold Brew'].quantity, here.Espresso.quantity, (await stock(2))['Cold Brew'].quantity],
      [10.5, 30, 503, 6],
    );
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('finds a customer as the operator types and attaches them to the order', async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}/`);
    await page.getByRole('link', { name: 'Customers' }).click();
    await page.getByRole('heading', { name: 'Customer Lookup' }).waitFor();
    await page.getByText('Start typing to search').waitFor();
    await suite.backoffice.clearJournal();
    await page.getByPlaceholder('Search by name, phone, or email...').pressSequentially('ali');
    // A loaded machine may leave more than the debounce between two keys (the debounce itself is
    // tested with a fake clock): earlier searches may go out, each for what was typed so far.
    const searches = await until(async () => {
      const sent = (await suite.backoffice.journal()).filter((e) => e.path === '/pos/customers').map((e) => e.query);
      return sent.at(-1)?.q === 'ali' && sent;
    }, "the search for 'ali'");
    for (const query of searches) assert.ok(['a', 'al', 'ali'].includes(query.q) && Object.keys(query).length === 1, JSON.stringify(query));
    await page.getByText('Alice Moreau').waitFor();
    await page.getByText('+44 7700 900101 · alice.moreau@example.com').waitFor();
    await page.getByText('120 loyalty points').waitFor();
    await shoot(page, 'customers');
    await page.getByRole('button', { name: 'Attach Alice Moreau' }).click();
    await page.getByText('Attached Alice Moreau to order').waitFor();
    await until(async () => new URL(page.url()).pathname === '/', 'the way back');
    assert.deepEqual(
      (({ customerId, customerName }) => ({ customerId, customerName }))(await stored(page, 'pos-active-cart')),
      { customerId: 1, customerName: 'Alice Moreau' },
    );
    await go(page, '/customer-lookup');
    await page.getByPlaceholder('Search by name, phone, or email...').fill('zzz');
    await page.getByText('No matches').waitFor();
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('sells, redeems and checks gift cards, the server keeping the balance', async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}/gift-cards`);
    await page.getByText('HLC-1000-0002').waitFor();
    await page.getByText('INACTIVE').waitFor();
    await shoot(page, 'gift-cards');

    await page.getByRole('tab', { name: 'Sell' }).click();
    await page.getByRole('textbox', { name: 'Gift card code' }).fill('  HLC-2000-0001 ');
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('0');
    await page.getByRole('button', { name: 'Issue Card' }).click();
    await page.getByText('Gift card amount must be greater than zero').waitFor();
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('40');
    await page.getByRole('button', { name: 'Issue Card' }).click();
    await page.getByText('Gift card HLC-2000-0001 issued ($40.00)').waitFor();
    await page.getByRole('tab', { name: 'List', selected: true }).waitFor();
    await page.getByText('HLC-2000-0001', { exact: true }).waitFor();
    assert.deepEqual((await posts(suite.backoffice, '/pos/gift-cards')).map((e) => e.body), [{ code: 'HLC-2000-0001', initial_amount: 40, amount: 40 }]);

    await page.getByRole('tab', { name: 'Redeem' }).click();
    await page.getByRole('textbox', { name: 'Gift card code' }).fill('HLC-2000-0001');
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('50');
    await page.getByRole('button', { name: 'Redeem' }).click();
    await page.getByText('Insufficient balance').waitFor();
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('12.5');
    await page.getByRole('button', { name: 'Redeem' }).click();
    await page.getByText('Redeemed. Remaining: $27.50').waitFor();
    assert.equal((await suite.api('GET', '/pos/gift-cards/HLC-2000-0001')).balance, 27.5);

    // A visit later the server's balances come back: the redemption is not undone.
    await page.getByRole('link', { name: 'Terminal' }).click();
    await page.getByRole('heading', { name: 'Gift Cards' }).waitFor({ state: 'detached' });
    await page.getByRole('link', { name: 'Gift Cards' }).click();
    await until(async () => (await page.locator('li.gift-card', { hasText: 'HLC-2000-0001' }).textContent())?.includes('$27.50'), 'the balance after a refresh');

    await page.getByRole('tab', { name: 'Balance' }).click();
    await page.getByRole('textbox', { name: 'Gift card code' }).fill('HLC-1000-0001');
    await page.getByRole('button', { name: 'Check Balance' }).click();
    await page.getByText('HLC-1000-0001: $25.00').waitFor();
    await page.getByRole('textbox', { name: 'Gift card code' }).fill('NO-SUCH-CARD');
    await page.getByRole('button', { name: 'Check Balance' }).click();
    await page.getByText('Card not found', { exact: true }).waitFor();
    await page.getByRole('tab', { name: 'Redeem' }).click();
    await page.getByRole('tab', { name: 'Balance' }).click();
    await page.getByText('Card not found', { exact: true }).waitFor();
    await shoot(page, 'gift-card-balance');
    // The unknown card's 404 is an expected console line of the suite.browser.
    assert.deepEqual(suite.browser.problems([/status of 404/]), []);
  });

  it('sets a float, records a drop and a paid out, closes the session with its variance and shows the day', async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}/cash-drop`);
    await page.getByRole('heading', { name: 'Cash Drop / Paid Out' }).waitFor();
    await page.getByText('None yet').waitFor();
    const record = async (action, amount, reason) => {
      await page.getByRole('button', { name: action, exact: true }).click();
      await page.getByRole('spinbutton', { name: 'Amount' }).fill(amount);
      if (reason !== undefined) await page.getByRole('textbox', { name: 'Reason' }).fill(reason);
      await page.getByRole('button', { name: 'Record' }).click();
    };
    await record('float', '200');
    await page.getByText('Opening float set to $200.00').waitFor();
    assert.equal(await page.getByRole('textbox', { name: 'Reason' }).count(), 0);
    await record('drop', '50', 'Safe');
    await page.getByText('Cash drop recorded').waitFor();
    await record('paid out', '20.25', '   ');
    await page.getByText('Enter a reason for this cash movement.').waitFor();
    await page.getByRole('textbox', { name: 'Reason' }).fill('Window cleaner');
    await page.getByRole('button', { name: 'Record' }).click();
    await page.getByText('Paid out', { exact: true }).first().waitFor();
    await until(async () => (await page.locator('.bo-tile', { hasText: 'Expected cash' }).textContent()).includes('$129.75'), 'the expected cash');
    await page.locator('.cash-movement-type', { hasText: 'PAID OUT' }).waitFor();
    await shoot(page, 'cash-drop');
    const bodies = async (path) => (await posts(suite.backoffice, path)).map((e) => e.body);
    assert.deepEqual(await bodies('/pos/cash/drop'), [{ branch_id: 1, terminal_id: 1, session_id: 1, employee_id: 201, amount: 50, reason: 'Safe' }]);
    assert.deepEqual(await bodies('/pos/cash/pickup'), [{ branch_id: 1, terminal_id: 1, session_id: 1, employee_id: 201, amount: 20.25, reason: 'Window cleaner' }]);

    // A paid sale on the server, for the day's figures: 7.80 and the location's 8 % is 8.42.
    const order = await suite.api('POST', '/pos/orders', { location_id: 1, items: [{ menu_item_id: 3, name: 'Flat White', quantity: 2, unit_price: 3.9, tax_rate: 0, discount_pct: 0, notes: '' }] });
    await suite.api('POST', `/pos/orders/${order.id}/payment`, { payment_method: 'card', amount_paid: 8.42 });

    await go(page, '/close-session');
    await page.getByRole('heading', { name: 'Close Session' }).waitFor();
    await page.getByText('$129.75', { exact: true }).waitFor();
    await page.locator('.close-figure', { hasText: 'Gross sales' }).getByText('$8.42').waitFor();
    await page.getByText('Variance: -$129.75').waitFor();
    await page.getByRole('spinbutton', { name: 'Actual counted cash' }).fill('130');
    await page.getByText('Variance: $0.25').waitFor();
    await shoot(page, 'close-session');
    await page.getByRole('button', { name: 'Close Session' }).click();
    await page.getByText('Session closed').waitFor();
    await page.getByRole('heading', { name: 'Day Summary' }).waitFor();
    assert.deepEqual(await bodies('/pos/sessions/1/close'), [{ closing_float: 130 }]);
    assert.equal((await suite.api('GET', '/pos/sessions')).sessions.find((s) => s.id === 1).status, 'closed');
    const tile = (label) => page.locator('.bo-tile', { has: page.getByText(label, { exact: true }) }).locator('.bo-tile-value');
    await until(async () => (await tile('Gross sales').textContent()) === '$8.42', 'the server figures');
    assert.deepEqual(
      await Promise.all(['Net sales', 'Orders', 'Avg ticket', 'Cash drops', 'Opening float', 'Expected cash'].map(async (label) => tile(label).textContent())),
      ['$8.42', '1', '$8.42', '$50.00', '$200.00', '$129.75'],
    );
    await shoot(page, 'day-summary');
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    await shoot(page, 'day-summary-dark');

    // No open session any more: the drop is refused on screen and reaches nobody.
    await go(page, '/cash-drop');
    await record('drop', '10', 'Late drop');
    await page.getByText('Open a register session on this terminal first.').waitFor();
    assert.deepEqual((await stored(page, 'pos-cash-movement-queue'))?.queue ?? [], []);
    assert.deepEqual(await bodies('/pos/cash/drop'), [{ branch_id: 1, terminal_id: 1, session_id: 1, employee_id: 201, amount: 50, reason: 'Safe' }]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('offline, closes the session into the queue and sends it when the connection returns; the day falls back to the drawer', async () => {
    const { page } = suite.browser;
    await page.goto(`${suite.backoffice.origin}/cash-drop`);
    await page.getByRole('heading', { name: 'Cash Drop / Paid Out' }).waitFor();
    await page.getByRole('button', { name: 'float', exact: true }).click();
    await page.getByRole('spinbutton', { name: 'Amount' }).fill('120');
    await page.getByRole('button', { name: 'Record' }).click();
    await page.getByText('Opening float set to $120.00').waitFor();

    // A failing back office: the day screen says so, the close screen falls back to the drawer.
    await suite.backoffice.fault({ path: '/pos/day-summary', method: 'GET', status: 503, body: { message: 'Day summary unavailable' }, times: 2 });
    await page.getByRole('link', { name: 'Day' }).click();
    await page.getByText('Unable to load').waitFor();
    await page.getByText('Day summary unavailable').waitFor();
    await go(page, '/close-session');
    await page.locator('.close-figure', { hasText: 'Gross sales' }).getByText('$0.00').waitFor();
    await page.locator('.close-figure', { hasText: 'Tips' }).getByText('$0.00').waitFor();

    // Offline with nothing remembered: the same, with the local layer's message.
    await suite.browser.context.setOffline(true);
    await until(async () => (await stored(page, 'pos-offline-queue'))?.online === false, 'the offline flag');
    await page.getByRole('link', { name: 'Day' }).click();
    await page.getByText('Offline and no local copy exists yet.').waitFor();
    await shoot(page, 'day-summary-offline');
    await go(page, '/close-session');
    await page.getByText('Gross sales').waitFor();
    await page.getByText('Variance: -$120.00').waitFor();
    await shoot(page, 'close-session-offline');
    await page.getByRole('button', { name: 'Close Session' }).click();
    await page.getByText('Session close saved locally and will sync later').waitFor();
    await page.getByRole('heading', { name: 'Day Summary' }).waitFor();
    assert.deepEqual((await stored(page, 'pos-session-close-queue')).queue.map((e) => e.payload), [{ closing_float: 0, expected: 120, variance: -120 }]);

    await suite.browser.context.setOffline(false);
    await until(async () => (await stored(page, 'pos-session-close-queue')).queue.length === 0, 'the queued close to be sent');
    assert.deepEqual((await posts(suite.backoffice, '/pos/sessions/1/close')).map((e) => e.body), [{ closing_float: 0 }]);
    assert.deepEqual(suite.browser.problems([/ERR_INTERNET_DISCONNECTED/, /status of 503/]), []);
  });
});
