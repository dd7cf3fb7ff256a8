import assert from 'node:assert/strict';
import { after, before, describe, it } from 'node:test';
import { launchBrowser, until } from './harness.mjs';
import { buildPage, signIn, startPageServer } from './localfirst/page.mjs';

// Requests the test cuts off on purpose show up as failed loads in the console.
const CUT_OFF = [/Failed to load resource: net::ERR_(FAILED|INTERNET_DISCONNECTED)/];

describe('writes made offline', () => {
  let server;
  let browser;
  before(async () => {
    buildPage();
    server = await startPageServer();
    browser = await launchBrowser();
    await signIn(browser.context, server);
  });
  after(async () => {
    await browser?.close();
    await server?.stop();
  });

  const open = async () => {
    const page = await browser.context.newPage();
    await page.goto(`${server.origin}/`);
    await page.locator('#state', { hasText: 'ready' }).waitFor();
    return page;
  };
  const queued = (page) => page.evaluate(() => window.localFirstPage.localDb.apiMutations.orderBy('createdAt').toArray());
  // A trigger that lands while an earlier pass is still finishing starts none of its own, and a
  // busy page may still be finishing one when the test acts: passes are asked for until `check`
  // answers.
  const passesUntil = (page, check, what) =>
    until(async () => {
      const answer = await check();
      if (answer) return answer;
      await page.evaluate(() => { window.dispatchEvent(new Event('zorvu-local-first-sync')); });
      return false;
    }, what);

  it('survive a reload and are replayed once each, in order, when the page comes back online', async () => {
    let page = await open();
    await page.evaluate(async () => {
      const { posApi } = window.localFirstPage;
      const orders = await posApi.getOrders();
      if (!orders.ok) throw new Error(orders.error.message);
    });

    await browser.context.setOffline(true);
    const local = await page.evaluate(async () => {
      const { posApi } = window.localFirstPage;
      const created = await posApi.createOrder({ location_id: 1, type: 'takeaway', items: [{ menu_item_id: 3, name: 'Flat White', quantity: 2, unit_price: 3.9, tax_rate: 0 }] });
      if (!created.ok) throw new Error(created.error.message);
      const id = created.data.id;
      const steps = [
        await posApi.chargeOrder(id, { payment_method: 'cash', amount_paid: 10 }),
        await posApi.earnLoyaltyPoints({ customer_id: 1, points: 7, order_id: id }),
        await posApi.updateTableStatus(3, 'occupied'),
        await posApi.cashDrop({ branch_id: 1, terminal_id: 1, session_id: 1, employee_id: 201, amount: 40, reason: 'Safe' }),
      ];
      const refused = await posApi.verifyPIN(1, 202, '1234');
      const list = await posApi.getOrders();
      return { id, number: created.data.number, steps: steps.map((step) => step.ok), refused: refused.ok ? '' : refused.error.message, listed: list.ok ? list.data.orders.map((o) => [o.id, o.status]) : [] };
    });
    assert.match(local.number, /^LOCAL-\d{6}$/);
    assert.deepEqual(local.steps, [true, true, true, true]);
    assert.equal(local.refused, 'This action needs a connection.');
    assert.deepEqual(local.listed, [[local.id, 'paid']]);
    assert.equal((await queued(page)).length, 5);
    // Closing a page lifts its offline emulation before the page is gone: it would see "online"
    // and start a pass the close then cuts off, leaving its rows "syncing". It leaves the app
    // first, while still offline.
    await page.goto('about:blank');
    await page.close();

    // A fresh page load with the server out of reach: the queue is still there, and the
    // start-up pass cannot deliver anything.
    await browser.context.route(`${server.origin}/pos/**`, (route) => route.abort());
    await browser.context.setOffline(false);
    page = await open();
    // The start-up pass meets no answer: every row stays pending, and the two naming the
    // order's local id wait for its create without being sent.
    // Tried or not: a busy machine may fit a second pass in before the check, which tries the
    // same rows again and still sends neither dependant.
    const tried = [true, false, false, true, true];
    let seen = [];
    const settled = await until(async () => {
      const rows = await queued(page);
      seen = rows.map((row) => [row.url, row.status, row.retries, row.uncertain ?? false]);
      return rows.every((row, index) => row.status === 'pending' && (row.retries > 0) === tried[index]) && rows;
    }, 'the start-up pass to fail', 60_000).catch((error) => {
      throw new Error(`${error.message}; the queue last read ${JSON.stringify(seen)}`);
    });
    assert.deepEqual(settled.map((row) => [row.method, row.url, row.status, row.retries > 0]), [
      ['post', '/pos/orders', 'pending', true],
      ['post', `/pos/orders/${local.id}/payment`, 'pending', false],
      ['post', '/pos/loyalty/earn', 'pending', false],
      ['put', '/pos/tables/3/status', 'pending', true],
      ['post', '/pos/cash/drop', 'pending', true],
    ]);
    assert.deepEqual((await server.journal()).filter((entry) => entry.method !== 'GET'), []);

    // The connection returns: one pass sends each write once, in order, re-addressed.
    await browser.context.unroute(`${server.origin}/pos/**`);
    await browser.context.setOffline(true);
    await browser.context.setOffline(false);
    // The start-up pass may not have ended yet (its rows are written before it lets go), and
    // then the online trigger starts nothing.
    await passesUntil(page, async () => (await queued(page)).length === 0, 'the replay');
    // More triggers with the queue empty send nothing again. A marker write queued after them
    // goes out in a later pass than any they started (passes never overlap), so once the
    // stand-in has the marker, whatever those passes sent is in the journal before it.
    await page.evaluate(() => {
      window.dispatchEvent(new Event('online'));
      window.dispatchEvent(new Event('zorvu-local-first-sync'));
    });
    await browser.context.setOffline(true);
    await page.evaluate(async () => {
      const marker = await window.localFirstPage.posApi.cashDrop({ branch_id: 1, terminal_id: 1, session_id: 1, employee_id: 201, amount: 1, reason: 'Marker' });
      if (!marker.ok) throw new Error(marker.error.message);
    });
    await browser.context.setOffline(false);
    // The marker goes with the next pass that starts.
    const journal = await passesUntil(page, async () => {
      const entries = await server.journal();
      return entries.some((entry) => entry.body?.reason === 'Marker') && entries;
    }, 'the marker write');

    const writes = journal.filter((entry) => entry.method !== 'GET');
    const serverId = (await page.evaluate(async () => {
      const list = await window.localFirstPage.posApi.getOrders();
      return list.ok ? list.data.orders.map((o) => o.id) : [];
    }))[0];
    assert.notEqual(serverId, local.id);
    assert.deepEqual(writes.map((entry) => [entry.method, entry.path, entry.status]), [
      ['POST', '/pos/orders', 201],
      ['POST', `/pos/orders/${serverId}/payment`, 200],
      ['POST', '/pos/loyalty/earn', 200],
      ['PUT', '/pos/tables/3/status', 200],
      ['POST', '/pos/cash/drop', 201],
      ['POST', '/pos/cash/drop', 201],
    ]);
    assert.equal(writes[5].body.reason, 'Marker');
    assert.deepEqual(writes[2].body, { customer_id: 1, points: 7, order_id: serverId });
    assert.deepEqual(browser.problems(CUT_OFF), []);
  });
});
