import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, until } from './harness.mjs';

const stored = (page, name) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null')?.state ?? null, name);
const cartLines = async (page) => ((await stored(page, 'pos-active-cart'))?.items ?? []).map((line) => [line.name, line.quantity]);
const creates = async (backoffice) => (await backoffice.journal()).filter((e) => e.method === 'POST' && e.path === '/pos/orders');

describe('sales terminal', () => {
  const suite = signedInSuite();

  /** The terminal at `path`, once the catalogue has filled the grid. */
  async function openTerminal(path = '/', size = { width: 1600, height: 1000 }) {
    const { page } = suite.browser;
    await page.setViewportSize(size);
    await page.goto(`${suite.backoffice.origin}${path}`);
    await page.getByRole('button', { name: /^Espresso/ }).waitFor();
    return page;
  }
  const tile = (page, name) => page.getByRole('button', { name: new RegExp(`^${name}`) });
  const order = (page) => page.getByRole('complementary', { name: 'Current order' });

  it('rings up a sale from tiles, categories and search, holds it, saves one to the orders and charges another', async () => {
    const page = await openTerminal('/?table=12');
    await page.screenshot({ path: '/tmp/terminal-empty-1600.png' });
    assert.equal(await order(page).getByText('No items added yet').count(), 1);
    assert.equal(await order(page).getByText('Table 12').count(), 1);
    // Picture-less tiles carry their category's tint from the first paint.
    const tint = (name) => tile(page, name).locator('.tile-initial').evaluate((element) => getComputedStyle(element).color);
    assert.equal(await tint('Espresso'), await tint('Mocha'));
    assert.notEqual(await tint('Espresso'), await tint('Earl Grey'));

    // Out of stock in the seed: dimmed and not to be pressed.
    const bread = tile(page, 'Banana Bread');
    assert.equal(await bread.isDisabled(), true);
    assert.match(await bread.innerText(), /Unavailable/);
    assert.match(await tile(page, 'Cold Brew').innerText(), /COF-007[\s\S]*\$4\.20[\s\S]*40 in stock/);

    await tile(page, 'Espresso').click();
    await tile(page, 'Espresso').click();
    await page.getByRole('button', { name: 'Pastries', exact: true }).click();
    assert.equal(await tile(page, 'Espresso').count(), 0);
    await tile(page, 'Butter Croissant').click();
    await page.getByRole('button', { name: 'All', exact: true }).click();
    // A scanned barcode filters the grid to its tile and adds nothing by itself; Enter stays here.
    const search = page.getByPlaceholder('Search items...');
    await search.fill('5000000000030');
    await search.press('Enter');
    await until(async () => (await page.locator('.product-tile').count()) === 1, 'the barcode to filter the grid');
    assert.equal(new URL(page.url()).pathname, '/');
    await tile(page, 'Lemonade').click();
    await search.fill('  earl ');
    await tile(page, 'Earl Grey').click();
    await search.fill('no such thing');
    await page.getByText('No items found').waitFor();
    await search.fill('');

    await order(page).getByRole('button', { name: 'Increase Butter Croissant' }).click();
    await order(page).getByRole('button', { name: 'Decrease Earl Grey' }).click();
    await until(async () => (await order(page).getByText('Earl Grey').count()) === 0, 'the line to leave');
    await order(page).getByRole('button', { name: '+ Add note' }).first().click();
    await page.getByRole('dialog', { name: 'Note for Espresso' }).getByPlaceholder('Type a note...').fill('extra hot');
    await page.getByRole('button', { name: 'Save' }).click();
    await order(page).getByRole('button', { name: 'Note: extra hot' }).waitFor();
    assert.deepEqual(await cartLines(page), [['Espresso', 2], ['Butter Croissant', 2], ['Lemonade', 1]]);

    // Seeded items carry their own tax (10 %, drinks 20 %): Subtotal 5.60 + 5.80 + 3.50 = 14.90,
    // Tax 0.56 + 0.58 + 0.70 = 1.84 under no one rate, Total 16.74.
    await order(page).getByRole('button', { name: 'Charge $16.74' }).waitFor();
    assert.match(await order(page).locator('.order-totals').innerText(), /Subtotal\s+\$14\.90\s+Tax\s+\$1\.84\s+Total\s+\$16\.74/);
    await page.screenshot({ path: '/tmp/terminal-order-1600.png' });

    await order(page).getByRole('button', { name: 'Hold' }).click();
    await page.getByText('Order held').waitFor();
    const held = (await stored(page, 'pos-held-orders')).orders;
    assert.equal(held.length, 1);
    assert.equal(held[0].label, 'Table 12');
    assert.equal(held[0].tableNumber, '12');
    assert.deepEqual(held[0].items.map((i) => [i.name, i.quantity, i.price, i.notes ?? null]), [
      ['Espresso', 2, 2.8, 'extra hot'], ['Butter Croissant', 2, 2.9, null], ['Lemonade', 1, 3.5, null],
    ]);
    assert.deepEqual(await cartLines(page), []);
    assert.equal(await creates(suite.backoffice).then((list) => list.length), 0);

    // Saved to the order list without payment.
    await tile(page, 'Flat White').click();
    await tile(page, 'Flat White').click();
    await order(page).getByRole('button', { name: 'Complete Order' }).click();
    await page.waitForURL((url) => url.pathname === '/orders');
    await page.getByText('Order saved to Orders').waitFor();
    const [created] = await creates(suite.backoffice);
    assert.equal(created.status, 201);
    assert.deepEqual(created.body, {
      location_id: 1, type: 'takeaway', notes: '',
      items: [{ menu_item_id: 3, name: 'Flat White', quantity: 2, unit_price: 3.9, discount_pct: 0, tax_rate: 10, notes: '' }],
    });
    assert.deepEqual(await cartLines(page), []);

    // Charge opens checkout, and so does Enter outside a text field.
    await page.goto(`${suite.backoffice.origin}/`);
    await tile(page, 'Mocha').click();
    await order(page).getByRole('button', { name: /^Charge / }).click();
    await page.waitForURL((url) => url.pathname === '/payment');
    await page.goto(`${suite.backoffice.origin}/`);
    await order(page).getByRole('button', { name: /^Charge / }).waitFor();
    await page.locator('body').press('Enter');
    await page.waitForURL((url) => url.pathname === '/payment');
    assert.deepEqual(await cartLines(page), [['Mocha', 1]]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('asks before clearing, and Enter on the dialog answers the dialog only', async () => {
    const page = await openTerminal();
    await tile(page, 'Americano').click();
    await order(page).getByRole('button', { name: 'Clear' }).click();
    const dialog = page.getByRole('dialog', { name: 'Clear order?' });
    await dialog.getByText('All items will be removed from the current order.').waitFor();
    await page.screenshot({ path: '/tmp/terminal-clear-1600.png' });
    await dialog.getByRole('button', { name: 'Cancel' }).click();
    assert.deepEqual(await cartLines(page), [['Americano', 1]]);

    await order(page).getByRole('button', { name: 'Clear' }).click();
    await dialog.getByRole('button', { name: 'Clear' }).focus();
    await page.keyboard.press('Enter');
    await order(page).getByText('No items added yet').waitFor();
    assert.equal(new URL(page.url()).pathname, '/');
    assert.equal(await dialog.count(), 0);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('keeps the cart when saving to the orders is refused', async () => {
    const page = await openTerminal();
    await suite.backoffice.fault({ path: '/pos/orders', method: 'POST', status: 422, body: { message: 'items must be a non-empty list' }, times: 1 });
    await tile(page, 'Cappuccino').click();
    await order(page).getByRole('button', { name: 'Complete Order' }).click();
    await page.getByText('Failed to complete order').waitFor();
    assert.equal(new URL(page.url()).pathname, '/');
    assert.deepEqual(await cartLines(page), [['Cappuccino', 1]]);
    assert.deepEqual(suite.browser.problems([/status of 422/]), []);
  });

  it('fits a small window in both themes', async () => {
    const page = await openTerminal('/?table=4', { width: 800, height: 600 });
    for (const name of ['Espresso', 'Flat White', 'Cold Brew', 'Mocha']) await tile(page, name).click();
    await order(page).getByRole('button', { name: /^Charge / }).waitFor();
    const theme = await page.locator('.pos-frame').getAttribute('data-theme');
    await page.screenshot({ path: `/tmp/terminal-800-${theme}.png` });
    await page.getByRole('button', { name: 'Toggle theme' }).click();
    const other = await page.locator('.pos-frame').getAttribute('data-theme');
    assert.notEqual(other, theme);
    await page.screenshot({ path: `/tmp/terminal-800-${other}.png` });

    // Everything the cashier needs is on screen: the grid, and the panel's buttons inside the window.
    for (const name of ['Hold', 'Split Pay', 'Complete Order']) {
      const box = await order(page).getByRole('button', { name, exact: true }).boundingBox();
      assert.ok(box && box.y + box.height <= 600 && box.height >= 40, `${name} is inside the window and large enough`);
    }
    const charge = await order(page).getByRole('button', { name: /^Charge / }).boundingBox();
    assert.ok(charge && charge.y + charge.height <= 600);
    await page.setViewportSize({ width: 1600, height: 1000 });
    await page.screenshot({ path: `/tmp/terminal-order-1600-${other}.png` });
    assert.deepEqual(suite.browser.problems(), []);
  });
});
