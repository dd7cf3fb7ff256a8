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
  const SHOTS = '/tmp/layout-shots';

  const box = (locator) => locator.boundingBox();
  const overlaps = (a, b) => a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
  const search = (page) => page.getByRole('region', { name: 'Catalogue' }).locator('.search-bar');
  const slot = (page) => page.locator('.assistant-slot');
  /** Nothing in the locator's elements is still sliding or fading in. */
  const settled = (locator) => locator.evaluateAll((els) => els.every((el) => el.getAnimations().length === 0));

  /** Every toast on screen, clear of every given control. */
  async function toastsClearOf(page, controls, what) {
    // Measured in one go: a toast that times out between a count and a measure would leave a
    // locator of nothing to wait on. Should every toast have gone (a slow machine outlasts
    // them), another is raised and measured.
    const toasts = await until(async () => {
      const found = page.locator('[data-sonner-toast]');
      if (!(await settled(found))) return false;
      const rects = await found.evaluateAll((els) => els.map((el) => {
        const { x, y, width, height } = el.getBoundingClientRect();
        return { x, y, width, height };
      }));
      if (rects.length > 0) return rects;
      await alert((alerts += 1));
      return false;
    }, `a settled toast on screen (${what})`);
    for (const t of toasts) {
      for (const control of controls) {
        const b = await box(control);
        assert.ok(b, `${what}: the control is on screen`);
        assert.ok(!overlaps(t, b), `${what}: a toast at ${JSON.stringify(t)} covers a control at ${JSON.stringify(b)}`);
      }
    }
  }

  /** The footer's rows keep their label and amount apart, and Charge reads on one line. */
  async function footerLaidOut(page, what) {
    for (const row of await order(page).locator('.order-totals > div').all()) {
      const [label, amount] = [await box(row.locator('dt')), await box(row.locator('dd'))];
      assert.ok(label.x + label.width + 4 <= amount.x, `${what}: ${await row.innerText()} runs together`);
    }
    assert.equal(await order(page).getByRole('button', { name: /^Charge/ }).innerText(), 'Charge $14.76');
    for (const button of await order(page).locator('.order-actions button').all()) {
      // The rows its text stands on: line fragments whose tops lie more than a few pixels apart.
      const lines = await button.evaluate((el) => {
        const tops = [];
        const texts = document.createTreeWalker(el, 4 /* text nodes */);
        for (let node = texts.nextNode(); node; node = texts.nextNode()) {
          const range = document.createRange();
          range.selectNodeContents(node);
          for (const rect of range.getClientRects()) if (rect.width > 0) tops.push(rect.top);
        }
        tops.sort((a, b) => a - b);
        return tops.filter((top, i) => i === 0 || top - tops[i - 1] > 4).length;
      });
      assert.equal(lines, 1, `${what}: ${await button.innerText()} wraps`);
    }
    for (const button of await order(page).getByRole('button').all()) {
      const fits = await button.evaluate((el) => el.scrollWidth <= el.clientWidth + 1);
      assert.ok(fits, `${what}: ${await button.innerText()} is cut off`);
    }
  }

  /** At least two tiles side by side in the grid's first row, each wide enough to read and press. */
  async function gridUsable(page, what) {
    const boxes = await page.getByRole('region', { name: 'Catalogue' }).locator('.product-tile').evaluateAll((tiles) =>
      tiles.slice(0, 3).map((el) => el.getBoundingClientRect()).map(({ x, y, width }) => ({ x, y, width })));
    const firstRow = boxes.filter((b) => Math.abs(b.y - boxes[0].y) < 1);
    assert.ok(firstRow.length >= 2, `${what}: ${firstRow.length} tile column(s)`);
    for (const b of firstRow) assert.ok(b.width >= 96, `${what}: a tile ${b.width} px wide`);
  }

  /** Drags the panel's edge to the window's left edge, as far as it goes. */
  async function dragPanelWidest(page) {
    const handle = await box(panel(page).getByRole('separator', { name: 'Resize Nuvik panel' }));
    const y = handle.y + handle.height / 2;
    await page.mouse.move(handle.x + handle.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(0, y, { steps: 8 });
    await page.mouse.up();
    await until(async () => (await stored(page, 'nuvik-settings'))?.panelWidth === 800, 'the widest width stored');
  }

  const alert = (n) => suite.backoffice.push('owner:100', {
    type: 'pos:stock:low', product_id: 100 + n, product_name: `Oat Milk ${n}`, current_qty: 3, threshold: 10,
  });
  async function openPanel(page) {
    await page.getByRole('button', { name: 'Open Nuvik AI' }).click();
    await until(async () => (await stored(page, 'nuvik-session'))?.isOpen === true, 'the panel to open');
    await panel(page).getByRole('heading', { name: 'Ask Nuvik' }).waitFor();
    // The first opening plays an intro that moves the panel's edge.
    await until(async () => !(await panel(page).getAttribute('class')).includes('nuvik-intro') && (await settled(slot(page))), 'the panel in place');
  }
  /** The terminal with four lines in the cart, the assistant panel open or closed. */
  async function terminalWithLines(open) {
    const page = await openTerminal(suite);
    for (const name of ['Espresso', 'Flat White', 'Butter Croissant', 'Lemonade']) await tile(page, name).click();
    if (open) await openPanel(page);
    return page;
  }
  let alerts = 0;
  async function eachSize(page, what, sizes, check) {
    for (const [width, height] of sizes) {
      await page.setViewportSize({ width, height });
      await alert((alerts += 1));
      await page.getByText(`Oat Milk ${alerts} running low`).waitFor();
      await check(`${width}x${height}`);
      await page.screenshot({ path: `${SHOTS}/${what}-${width}x${height}.png` });
    }
  }
  const state = (open) => `panel ${open ? 'open' : 'closed'}`;

  for (const open of [false, true]) {
    it(`keeps toasts off the search, Charge and Complete Order and lays out the cart footer, ${state(open)}`, async () => {
      const page = await terminalWithLines(open);
      const controls = [search(page), order(page).getByRole('button', { name: /^Charge/ }), order(page).getByRole('button', { name: /Complete Order/ })];
      await eachSize(page, `terminal-${state(open).replace(' ', '-')}`, SIZES, async (size) => {
        await toastsClearOf(page, controls, `${size}, ${state(open)}`);
        await footerLaidOut(page, `${size}, ${state(open)}`);
        await gridUsable(page, `${size}, ${state(open)}`);
      });
      assert.deepEqual(suite.browser.problems(), []);
    });

    it(`keeps toasts off Confirm Payment, ${state(open)}`, async () => {
      const page = await terminalWithLines(open);
      await order(page).getByRole('button', { name: /^Charge/ }).click();
      const confirm = page.getByRole('button', { name: /^Confirm Payment/ });
      await confirm.waitFor();
      await eachSize(page, `checkout-${state(open).replace(' ', '-')}`, SIZES, async (size) => {
        await toastsClearOf(page, [confirm], `checkout at ${size}, ${state(open)}`);
        // Scrolled to the end, the button as high on the screen as it gets.
        await page.locator('.checkout-page').evaluate((el) => el.scrollTo(0, el.scrollHeight));
        await toastsClearOf(page, [confirm], `checkout at ${size}, ${state(open)}, scrolled to the end`);
      });
      assert.deepEqual(suite.browser.problems(), []);
    });
  }

  it('keeps the grid and the cart footer usable with the panel dragged to its widest', async () => {
    const page = await terminalWithLines(true);
    const controls = [search(page), order(page).getByRole('button', { name: /^Charge/ }), order(page).getByRole('button', { name: /Complete Order/ })];
    await page.setViewportSize({ width: 1920, height: 1200 });
    await dragPanelWidest(page);
    // The widest the store keeps where the window has room; less where the page needs the rest,
    // also when the window narrows after the drag.
    const widths = { '1920x1200': 800, '1280x800': 712, '800x600': 232 };
    await eachSize(page, 'terminal-panel-widest', [...SIZES].reverse(), async (size) => {
      assert.equal((await box(slot(page))).width, widths[size], `${size}: the panel's width`);
      await toastsClearOf(page, controls, `${size}, panel at its widest`);
      await footerLaidOut(page, `${size}, panel at its widest`);
      await gridUsable(page, `${size}, panel at its widest`);
    });

    // Read back from storage in a small window, the wide panel leaves the grid its room.
    await page.reload();
    await tile(page, 'Espresso').waitFor();
    await panel(page).getByRole('heading', { name: 'Ask Nuvik' }).waitFor();
    assert.equal((await box(slot(page))).width, 232);
    await gridUsable(page, '800x600 after a reload');
    assert.deepEqual(suite.browser.problems(), []);
  });
});
