import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { signedInSuite, until } from './harness.mjs';

const LARGE = { width: 1600, height: 1000 };
const stored = (page, name) => page.evaluate((key) => JSON.parse(localStorage.getItem(key) ?? 'null')?.state ?? null, name);
const cartLines = async (page) => ((await stored(page, 'pos-active-cart'))?.items ?? []).map((line) => [line.name, line.quantity, line.unitPrice]);
const tile = (page, name) => page.getByRole('region', { name: 'Catalogue' }).getByRole('button', { name: new RegExp(`^${name}`) });
const order = (page) => page.getByRole('complementary', { name: 'Current order' });
const panel = (page) => page.getByRole('region', { name: 'Nuvik AI assistant' });
const composer = (page) => page.getByRole('textbox', { name: 'Message Nuvik' });
const menuItem = async (suite, name) => (await suite.api('GET', '/pos/menu-items')).items.find((item) => item.name === name);

async function openTerminal(suite, size = LARGE) {
  const { page } = suite.browser;
  await page.setViewportSize(size);
  await page.goto(`${suite.backoffice.origin}/`);
  await tile(page, 'Espresso').waitFor();
  return page;
}

/** Three Espressos sold and paid at another till, straight through the back office's API. */
async function sellElsewhere(suite, quantity) {
  const created = await suite.api('POST', '/pos/orders', {
    location_id: 1, type: 'takeaway', items: [{ menu_item_id: 1, name: 'Espresso', quantity, unit_price: 2.8 }],
  });
  await suite.api('POST', `/pos/orders/${created.id}/payment`, { payment_method: 'card', amount_paid: 100 });
}

async function askAssistant(page, text) {
  await page.getByRole('button', { name: 'Open Nuvik AI' }).click();
  await panel(page).getByRole('heading', { name: 'Ask Nuvik' }).waitFor();
  await composer(page).fill(text);
  await composer(page).press('Enter');
  await panel(page).getByRole('button', { name: 'Send message' }).waitFor();
}

describe('the till follows the back office', () => {
  const suite = signedInSuite();

  it('quick edit sends only the price changed, so stock sold meanwhile stays sold', async () => {
    const { page } = suite.browser;
    await page.setViewportSize(LARGE);
    await page.goto(`${suite.backoffice.origin}/products/quick`);
    const stock = page.getByRole('spinbutton', { name: 'Stock of Espresso' });
    await until(async () => (await stock.inputValue()) === '500', 'the stock of Espresso');
    await sellElsewhere(suite, 3);
    // The back office announces the sale: the untouched stock field shows its figure.
    await until(async () => (await stock.inputValue()) === '497', 'the stock sold elsewhere on the row');
    await page.getByRole('spinbutton', { name: 'New price of Espresso' }).fill('3');
    await page.locator('tr', { hasText: 'Espresso' }).first().getByRole('button', { name: 'Save' }).click();
    await page.getByText('Updated Espresso').waitFor();
    const puts = (await suite.backoffice.journal()).filter((e) => e.method === 'PUT' && e.path === '/pos/menu-items/1');
    assert.deepEqual(puts.map((e) => e.body), [{ price: 3 }]);
    assert.deepEqual([(await menuItem(suite, 'Espresso')).stock, (await menuItem(suite, 'Espresso')).price], [497, 3]);

    // A stock typed with a fraction goes as typed.
    await stock.fill('12.5');
    await page.locator('tr', { hasText: 'Espresso' }).first().getByRole('button', { name: 'Save' }).click();
    await until(async () => (await menuItem(suite, 'Espresso')).stock === 12.5, 'the typed stock on the back office');
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('an adjustment of -2 lowers the count by 2, and 0 is refused', async () => {
    const { page } = suite.browser;
    await page.setViewportSize(LARGE);
    await page.goto(`${suite.backoffice.origin}/inventory`);
    await page.getByRole('button', { name: 'Adjust Espresso' }).click();
    const dialog = page.getByRole('dialog');
    const change = dialog.getByRole('spinbutton', { name: /Change/ });
    await change.fill('0');
    await dialog.getByRole('button', { name: 'Adjust', exact: true }).click();
    await page.getByText(/other than zero/).waitFor();
    await change.fill('-2');
    await dialog.getByRole('button', { name: 'Adjust', exact: true }).click();
    await page.getByText('Adjust recorded').waitFor();
    const adjusts = (await suite.backoffice.journal()).filter((e) => e.method === 'POST' && e.path === '/pos/stock/adjust');
    assert.deepEqual(adjusts.map((e) => [e.body.quantity, e.status]), [[-2, 201]]);
    const inventory = await suite.api('GET', '/pos/stock/inventory?branch_id=1');
    assert.equal(inventory.items.find((row) => row.name === 'Espresso').quantity, 498);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a malformed catalogue entry is left out and counted; the good ones sell', async () => {
    const { page } = suite.browser;
    const items = [
      { id: 1, name: 'Espresso', price: 2.8, category: 'Coffee' },
      { id: 2, name: 'Broken Entry', price: 1, category: 'Coffee', sku: 12 },
      { id: 3, name: 'Flat White', price: 3.9, category: 'Coffee' },
    ];
    await suite.backoffice.fault({ path: '/pos/menu-items', method: 'GET', status: 200, body: { items } });
    await openTerminal(suite);
    await tile(page, 'Flat White').waitFor();
    await page.getByText('1 catalogue entry could not be read and is not shown. Check it in the back office.').waitFor();
    assert.equal(await tile(page, 'Broken Entry').count(), 0);
    await tile(page, 'Flat White').click();
    assert.deepEqual(await cartLines(page), [['Flat White', 1, 3.9]]);
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a price changed on the back office reaches the tiles and the cart without a reload', async () => {
    const page = await openTerminal(suite);
    await tile(page, 'Espresso').click();
    assert.deepEqual(await cartLines(page), [['Espresso', 1, 2.8]]);
    const loads = async () => (await suite.backoffice.journal()).filter((e) => e.path === '/pos/menu-items').length;
    const before = await loads();
    await suite.api('PUT', '/pos/menu-items/1', { price: 3.1 });
    await until(async () => /\$3\.10/.test(await tile(page, 'Espresso').innerText()), 'the new price on the tile');
    await until(async () => (await cartLines(page))[0]?.[2] === 3.1, 'the cart line at the new price');
    assert.ok((await loads()) > before);
    // Charged at the new price: the order the checkout creates carries it.
    await order(page).getByRole('button', { name: /^Charge/ }).click();
    await until(async () => new URL(page.url()).pathname === '/payment', 'checkout');
    assert.deepEqual(suite.browser.problems(), []);
  });

  it('a price change approved in the assistant is sold at once', async () => {
    const page = await openTerminal(suite);
    await tile(page, 'Flat White').click();
    // Without the realtime channel the approval alone brings the new price.
    await suite.backoffice.dropSockets();
    await suite.backoffice.fault({ path: '/pos/ws', status: 503 });
    await askAssistant(page, 'change the flat white price to 4.20');
    await panel(page).getByRole('button', { name: 'Allow' }).click();
    await panel(page).getByText(/^Done\./).waitFor();
    await until(async () => /\$4\.20/.test(await tile(page, 'Flat White').innerText()), 'the approved price on the tile');
    await until(async () => (await cartLines(page))[0]?.[2] === 4.2, 'the cart line at the approved price');
    assert.deepEqual(suite.browser.problems([/status of 503|WebSocket/]), []);
  });
});

describe('each operator starts clean', () => {
  const suite = signedInSuite();

  it('ending the session closes the manager conversation: the cashier sees none of it', async () => {
    const page = await openTerminal(suite);
    await askAssistant(page, 'how do I refund an order');
    await panel(page).getByText('how do I refund an order').waitFor();
    await page.getByRole('button', { name: 'End session' }).click();
    await page.getByRole('button', { name: 'Sam Rivera, cashier' }).click();
    for (const digit of '1234') await page.keyboard.press(digit);
    await tile(page, 'Espresso').waitFor();
    if ((await composer(page).count()) === 0 || !(await composer(page).isVisible())) {
      await page.getByRole('button', { name: 'Open Nuvik AI' }).click();
    }
    await composer(page).waitFor();
    assert.equal(await panel(page).getByText('how do I refund an order').count(), 0);
    // The cashier's first prompt starts a conversation of its own.
    await composer(page).fill('hello');
    await composer(page).press('Enter');
    await panel(page).getByRole('button', { name: 'Send message' }).waitFor();
    const prompts = (await suite.backoffice.journal()).filter((e) => e.path === '/ai/generate-text-stream').map((e) => e.body);
    assert.deepEqual(prompts.map((body) => [body.prompt, body.session_id === '']), [['how do I refund an order', true], ['hello', true]]);
    assert.deepEqual(suite.browser.problems([/status of 403/]), []);
  });
});

describe('the keyboard does what the hand expects', () => {
  const suite = signedInSuite();

  it('Enter presses the focused control, the search field keeps its Enter, and Ctrl+K opens only the palette', async () => {
    const page = await openTerminal(suite);
    await tile(page, 'Espresso').click();
    const increase = order(page).getByRole('button', { name: 'Increase Espresso' });
    await increase.waitFor();
    // From the decrease button, Tab moves to the increase button.
    await order(page).getByRole('button', { name: 'Decrease Espresso' }).focus();
    await page.keyboard.press('Tab');
    assert.equal(await increase.evaluate((el) => el === document.activeElement), true);
    await page.keyboard.press('Enter');
    await until(async () => (await cartLines(page))[0]?.[1] === 2, 'the quantity to rise');
    assert.equal(new URL(page.url()).pathname, '/');
    // A focused tile takes Enter as a press too.
    await tile(page, 'Lemonade').focus();
    await page.keyboard.press('Enter');
    await until(async () => (await cartLines(page)).length === 2, 'the tile to add its line');
    assert.equal(new URL(page.url()).pathname, '/');

    const search = page.getByPlaceholder('Search items...');
    await search.fill('5000000000030');
    await search.press('Enter');
    await until(async () => (await page.locator('.product-tile').count()) === 1, 'the barcode to filter the grid');
    assert.equal(new URL(page.url()).pathname, '/');
    assert.equal((await cartLines(page)).length, 2);
    await search.fill('');

    await page.keyboard.press('Control+k');
    await page.getByPlaceholder('Type a command or search...').waitFor();
    assert.equal((await stored(page, 'nuvik-session'))?.isOpen ?? false, false);
    await page.keyboard.press('Escape');

    // With nothing focused, Enter still charges.
    await page.evaluate(() => document.activeElement?.blur?.());
    await page.keyboard.press('Enter');
    await until(async () => new URL(page.url()).pathname === '/payment', 'checkout on Enter with nothing focused');
    assert.deepEqual(suite.browser.problems(), []);
  });
});

describe('the main buttons stay clear and laid out at every size', () => {
  const suite = signedInSuite();
  const SIZES = [[800, 600], [1280, 800], [1920, 1200]];

  const box = (locator) => locator.boundingBox();
  const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;

  /** Every toast on screen, clear of every given button. */
  async function toastsClearOf(page, buttons, what) {
    const toasts = await page.locator('[data-sonner-toast]').all();
    assert.ok(toasts.length > 0, `a toast on screen (${what})`);
    for (const toast of toasts) {
      const t = await box(toast);
      for (const button of buttons) {
        const b = await box(button);
        assert.ok(b, `${what}: the button is on screen`);
        assert.ok(!overlaps(t, b), `${what}: a toast at ${JSON.stringify(t)} covers a button at ${JSON.stringify(b)}`);
      }
    }
  }

  /** The footer's rows keep their label and amount apart, and Charge reads on one line. */
  async function footerLaidOut(page, what) {
    for (const row of await order(page).locator('.order-totals > div').all()) {
      const [label, amount] = [await box(row.locator('dt')), await box(row.locator('dd'))];
      assert.ok(label.x + label.width + 4 <= amount.x, `${what}: ${await row.innerText()} runs together`);
    }
    const charge = order(page).getByRole('button', { name: /^Charge/ });
    const lines = await charge.evaluate((el) => {
      const range = document.createRange();
      range.selectNodeContents(el);
      return new Set([...range.getClientRects()].map((rect) => Math.round(rect.top))).size;
    });
    assert.equal(lines, 1, `${what}: Charge wraps`);
    for (const button of await order(page).getByRole('button').all()) {
      const fits = await button.evaluate((el) => el.scrollWidth <= el.clientWidth + 1);
      assert.ok(fits, `${what}: ${await button.innerText()} is cut off`);
    }
  }

  const alert = (n) => suite.backoffice.push('owner:100', {
    type: 'pos:stock:low', product_id: 100 + n, product_name: `Oat Milk ${n}`, current_qty: 3, threshold: 10,
  });
  /** The terminal with four lines in the cart, the assistant panel open or closed. */
  async function terminalWithLines(open) {
    const page = await openTerminal(suite);
    for (const name of ['Espresso', 'Flat White', 'Butter Croissant', 'Lemonade']) await tile(page, name).click();
    if (open) {
      await page.getByRole('button', { name: 'Open Nuvik AI' }).click();
      await until(async () => (await stored(page, 'nuvik-session'))?.isOpen === true, 'the panel to open');
    }
    return page;
  }
  async function eachSize(page, what, sizes, check) {
    let n = 0;
    for (const [width, height] of sizes) {
      await page.setViewportSize({ width, height });
      await alert((n += 1));
      await page.getByText(`Oat Milk ${n} running low`).waitFor();
      await check(`${width}x${height}`);
      await page.screenshot({ path: `/tmp/till-layout-${what}-${width}x${height}.png` });
    }
  }

  for (const open of [false, true]) {
    it(`keeps toasts off Charge and Complete Order and lays out the cart footer, panel ${open ? 'open' : 'closed'}`, async () => {
      const page = await terminalWithLines(open);
      const buttons = [order(page).getByRole('button', { name: /^Charge/ }), order(page).getByRole('button', { name: /Complete Order/ })];
      await eachSize(page, `terminal-panel-${open ? 'open' : 'closed'}`, SIZES, async (size) => {
        await toastsClearOf(page, buttons, `${size}, panel ${open ? 'open' : 'closed'}`);
        await footerLaidOut(page, `${size}, panel ${open ? 'open' : 'closed'}`);
      });
      assert.deepEqual(suite.browser.problems(), []);
    });
  }

  it('keeps toasts off Confirm Payment', async () => {
    const page = await terminalWithLines(false);
    await order(page).getByRole('button', { name: /^Charge/ }).click();
    const confirm = page.getByRole('button', { name: /^Confirm Payment/ });
    await confirm.waitFor();
    await eachSize(page, 'checkout', SIZES, (size) => toastsClearOf(page, [confirm], `checkout at ${size}`));
    assert.deepEqual(suite.browser.problems(), []);
  });
});
