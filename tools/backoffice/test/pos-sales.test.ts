import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { SEED_MEMBER, SEED_PINS } from '../src/store/seed.ts';
import { call, openSocket, ownerSuite, until } from './helpers.ts';

const suite = ownerSuite();

const get = (path: string, headers = suite.auth) => call(suite.bo, path, { headers });
const send = (method: string, path: string, body?: unknown, headers = suite.auth) =>
  call(suite.bo, path, { method, headers: { 'content-type': 'application/json', ...headers }, ...(body === undefined ? {} : { body: JSON.stringify(body) }) });

// Sent without a rate of its own, the line is taxed at the location's 8 %.
const flatWhite = { menu_item_id: 3, name: 'Flat White', quantity: 2, unit_price: 3.9, tax_rate: 0, discount_pct: 0, notes: '' };

describe('orders', () => {
  it('answers a repeated write with the same idempotency key once, with its first answer', async () => {
    const keyed = (key: string) => ({ ...suite.auth, 'idempotency-key': key });
    const sale = { location_id: 1, type: 'takeaway', items: [flatWhite] };
    const first = await send('POST', '/pos/orders', sale, keyed('api_1_a'));
    const again = await send('POST', '/pos/orders', sale, keyed('api_1_a'));
    assert.deepEqual([first.status, again.status, again.body.id], [201, 201, first.body.id]);
    const paid = await send('POST', `/pos/orders/${first.body.id}/payment`, { payment_method: 'cash', amount_paid: 10 }, keyed('api_2_b'));
    const paidAgain = await send('POST', `/pos/orders/${first.body.id}/payment`, { payment_method: 'cash', amount_paid: 10 }, keyed('api_2_b'));
    assert.deepEqual([paid.status, paidAgain.status], [200, 200]);
    assert.equal((await get('/pos/receipts')).body.receipts.length, 1);
    assert.equal((await send('POST', '/pos/orders', sale, keyed('api_3_c'))).body.id, first.body.id + 1);
    assert.equal((await get('/pos/orders')).body.orders.length, 2);
  });

  it('numbers orders, takes payment, and moves the stock of what was sold', async () => {
    const first = await send('POST', '/pos/orders', { location_id: 1, type: 'takeaway', items: [flatWhite] });
    const second = await send('POST', '/pos/orders', { location_id: 1, items: [{ ...flatWhite, quantity: 1 }] });
    assert.equal(first.status, 201);
    assert.deepEqual([first.body.id, first.body.order_number, second.body.id, second.body.order_number], [1, 'A-0001', 2, 'A-0002']);
    assert.equal(first.body.total, 8.42);
    assert.equal(first.body.status, 'pending');

    const paid = await send('POST', '/pos/orders/1/payment', { payment_method: 'cash', amount_paid: 10 });
    assert.equal(paid.status, 200);
    assert.deepEqual([paid.body.status, paid.body.change], ['paid', 1.58]);
    assert.equal((await get('/pos/orders/1')).body.status, 'paid');
    const stock = (await get('/pos/stock/inventory?branch_id=1')).body.items.find((row: { product_id: number }) => row.product_id === 3);
    assert.equal(stock.quantity, 498);
    assert.equal((await get('/pos/receipts')).body.receipts.length, 1);
    assert.equal((await send('POST', '/pos/orders/1/payment', { payment_method: 'cash', amount_paid: 10 })).status, 409);
  });

  it("sums the day's sales under the names the terminal reads", async () => {
    for (const quantity of [2, 1, 1]) await send('POST', '/pos/orders', { location_id: 1, items: [{ ...flatWhite, quantity }] });
    await send('POST', '/pos/orders/1/payment', { payment_method: 'cash', amount_paid: 8.42 });
    await send('POST', '/pos/orders/2/payment', { payment_method: 'card', amount_paid: 4.21 });
    await send('POST', '/pos/orders/3/void', { reason: 'Manager void' });
    const day = (await get('/pos/day-summary')).body;
    assert.deepEqual(
      [day.order_count, day.gross_sales, day.average_ticket, day.voids, day.tax_collected, day.tax],
      [2, 12.63, 6.32, 4.21, 0.93, 0.93],
    );
  });

  it('pages, filters and searches the order list', async () => {
    for (let i = 0; i < 3; i += 1) await send('POST', '/pos/orders', { items: [flatWhite], customer_name: i === 1 ? 'Alice' : undefined });
    await send('POST', '/pos/orders/3/void', { reason: 'Manager void' });
    const page = (await get('/pos/orders?page=1&page_size=2')).body;
    assert.deepEqual([page.orders.map((o: { id: number }) => o.id), page.total_count, page.has_more], [[3, 2], 3, true]);
    assert.deepEqual((await get('/pos/orders?status=voided')).body.orders.map((o: { id: number }) => o.id), [3]);
    assert.deepEqual((await get('/pos/orders?search=alice')).body.orders.map((o: { id: number }) => o.id), [2]);
  });

  it('discounts, refunds within what was paid, and voids a line', async () => {
    await send('POST', '/pos/orders', { items: [flatWhite, { name: 'Croissant', quantity: 1, unit_price: 2.2 }] });
    assert.equal((await send('POST', '/pos/orders/1/discount', { discount_type: 'percent', discount_value: 10 })).body.total, 9.72);
    const line = (await get('/pos/orders/1')).body.items[1].id;
    assert.equal((await send('DELETE', `/pos/orders/1/items/${line}`)).body.total, 7.58);
    await send('POST', '/pos/orders/1/payment', { payment_method: 'card', amount_paid: 7.58 });
    assert.equal((await send('POST', '/pos/orders/1/refund', { amount: 8, reason: 'x' })).status, 422);
    const refund = await send('POST', '/pos/orders/1/refund', { amount: 2, reason: 'Cold' });
    assert.deepEqual([refund.body.status, refund.body.refunded_amount], ['refunded', 2]);
  });

  it('reopens a paid order, takes a flat discount and still refuses to reopen a refunded one', async () => {
    await send('POST', '/pos/orders', { items: [flatWhite] });
    await send('POST', '/pos/orders/1/payment', { payment_method: 'cash', amount_paid: 10 });
    assert.equal((await send('PUT', '/pos/orders/1/status', { status: 'preparing' })).status, 409);
    const reopened = await send('PUT', '/pos/orders/1/status', { status: 'pending' });
    assert.deepEqual([reopened.status, reopened.body.status], [200, 'pending']);
    const flat = await send('POST', '/pos/orders/1/discount', { discount_type: 'flat', discount_value: 1.8 });
    assert.deepEqual([flat.status, flat.body.discount, flat.body.total], [200, 1.8, 6.48]);
    assert.equal((await send('POST', '/pos/orders/1/discount', { discount_type: 'bogus', discount_value: 1 })).status, 422);
    await send('POST', '/pos/orders/1/payment', { payment_method: 'card', amount_paid: 6.48 });
    await send('POST', '/pos/orders/1/refund', { amount: 6.48, reason: 'Other' });
    assert.equal((await send('PUT', '/pos/orders/1/status', { status: 'pending' })).status, 409);
  });

  for (const [what, method, path, body, status] of [
    ['no items', 'POST', '/pos/orders', { items: [] }, 422],
    ['a bad quantity', 'POST', '/pos/orders', { items: [{ name: 'x', quantity: 0, unit_price: 1 }] }, 422],
    ['an unknown order', 'POST', '/pos/orders/99/payment', { payment_method: 'cash', amount_paid: 1 }, 404],
    ['a non-numeric id', 'GET', '/pos/orders/abc', undefined, 404],
    ['an unknown status', 'PUT', '/pos/orders/1/status', { status: 'lost' }, 422],
    ['too little money', 'POST', '/pos/orders/1/payment', { payment_method: 'cash', amount_paid: 1 }, 422],
    ['an unknown payment method', 'POST', '/pos/orders/1/payment', { payment_method: 'iou', amount_paid: 100 }, 422],
    ['a body that is not an object', 'POST', '/pos/orders/1/void', ['x'], 422],
  ] as const) {
    it(`refuses ${what} with ${status}`, async () => {
      await send('POST', '/pos/orders', { items: [flatWhite] });
      assert.equal((await send(method, path, body)).status, status);
    });
  }

  it('splits an order by its lines, refusing unknown or repeated lines', async () => {
    const created = await send('POST', '/pos/orders', { items: [flatWhite, { ...flatWhite, menu_item_id: 1, name: 'Espresso', quantity: 1, unit_price: 2.8 }] });
    const [first, second] = created.body.items.map((item: { id: number }) => item.id);
    const split = await send('POST', `/pos/orders/${created.body.id}/split`, { parts: 4, splits: [[first], [second]] });
    assert.equal(split.status, 200);
    assert.deepEqual(split.body.splits, [{ part: 1, amount: 8.43, item_ids: [first] }, { part: 2, amount: 3.02, item_ids: [second] }]);
    for (const splits of [[[first], [999]], [[first], [first, second]], [[first, second]]]) {
      assert.equal((await send('POST', `/pos/orders/${created.body.id}/split`, { parts: 2, splits })).status, 422);
    }
    // By count alone, as before.
    assert.deepEqual((await send('POST', `/pos/orders/${created.body.id}/split`, { parts: 2 })).body.splits.map((s: { amount: number }) => s.amount), [5.72, 5.73]);
  });

  it('pushes order and stock events to the owner', async () => {
    const { ws, messages } = await openSocket(suite.bo, suite.token);
    ws.send(JSON.stringify({ op: 'subscribe', topics: ['owner:100'] }));
    await until(() => suite.bo.app.realtime.publish('owner:100', { type: 'probe' }) > 0, 'subscription');
    await send('POST', '/pos/orders', { items: [{ menu_item_id: 26, name: 'Cinnamon Roll', quantity: 8, unit_price: 3.6 }] });
    assert.equal((await send('POST', '/pos/orders/1/payment', { payment_method: 'card', amount_paid: 40 })).status, 200);
    await until(() => messages.some((m) => m.event?.type === 'pos:stock:out'), 'stock out event');
    assert.ok(messages.some((m) => m.event?.type === 'pos:order:created' && m.event.order_id === 1));
    ws.close();
  });

  it('tells the terminals when a menu item changes by any road', async () => {
    const { ws, messages } = await openSocket(suite.bo, suite.token);
    ws.send(JSON.stringify({ op: 'subscribe', topics: ['owner:100'] }));
    await until(() => suite.bo.app.realtime.publish('owner:100', { type: 'probe' }) > 0, 'subscription');
    const changed = (id: number) => messages.filter((m) => m.event?.type === 'pos:menu:updated' && m.event.item_ids.includes(id)).length;
    assert.equal((await send('PUT', '/pos/menu-items/2', { price: 3.1 })).status, 200);
    await until(() => changed(2) === 1, 'the price change');
    await send('POST', '/pos/stock/adjust', { branch_id: 1, product_id: 3, quantity: -2 });
    await until(() => changed(3) === 1, 'the adjustment');
    await send('POST', '/pos/orders', { items: [{ menu_item_id: 1, name: 'Espresso', quantity: 3, unit_price: 2.8 }] });
    await send('POST', '/pos/orders/1/payment', { payment_method: 'card', amount_paid: 20 });
    await until(() => changed(1) === 1, 'the sale taking stock');
    ws.close();
  });

  it('keeps a stock set on the menu item as sent, fractions to three decimals', async () => {
    assert.equal((await send('PUT', '/pos/menu-items/1', { stock: 500.5 })).status, 200);
    assert.equal((await get('/pos/menu-items')).body.items[0].stock, 500.5);
    assert.equal((await send('PUT', '/pos/menu-items/1', { stock: -1 })).status, 422);
  });
});

describe('stock, gift cards and loyalty', () => {
  it('receives, adjusts, wastes and transfers stock', async () => {
    await send('POST', '/pos/locations', { name: 'Pier' });
    const movement = { branch_id: 1, product_id: 1, note: 'n', employee_id: 201 };
    await send('POST', '/pos/stock/receive', { ...movement, quantity: 10 });
    await send('POST', '/pos/stock/adjust', { ...movement, quantity: -5 });
    await send('POST', '/pos/stock/waste', { ...movement, quantity: 2 });
    await send('POST', '/pos/stock/transfer', { from_branch_id: 1, to_branch_id: 2, product_id: 1, quantity: 3 });
    const quantity = async (branch: number) =>
      (await get(`/pos/stock/inventory?branch_id=${branch}`)).body.items.find((row: { product_id: number }) => row.product_id === 1)?.quantity;
    assert.deepEqual([await quantity(1), await quantity(2)], [500, 3]);
    assert.equal((await get('/pos/menu-items')).body.items[0].stock, 500);
    assert.equal((await send('POST', '/pos/stock/waste', { ...movement, branch_id: 2, quantity: 4 })).status, 422);
    assert.equal((await send('POST', '/pos/stock/receive', { ...movement, product_id: 999, quantity: 1 })).status, 404);
    assert.deepEqual((await get('/pos/stock/low-stock?branch_id=2')).body.items.map((row: { product_id: number }) => row.product_id), [1]);
    // Weighed goods: fractions to three decimals, never noise from adding them.
    await send('POST', '/pos/stock/receive', { ...movement, branch_id: 2, quantity: 0.1 });
    await send('POST', '/pos/stock/receive', { ...movement, branch_id: 2, quantity: 0.2 });
    assert.equal(await quantity(2), 3.3);
    assert.equal((await send('POST', '/pos/stock/adjust', { ...movement, quantity: 0.0001 })).status, 422);
  });

  it('keeps gift-card balances, including codes with a slash', async () => {
    assert.equal((await send('POST', '/pos/gift-cards', { code: 'GIFT/50', initial_amount: 50, amount: 50 })).status, 201);
    assert.equal((await send('POST', '/pos/gift-cards/GIFT%2F50/redeem', { amount: 20 })).body.balance, 30);
    assert.equal((await get('/pos/gift-cards/GIFT%2F50')).body.balance, 30);
    assert.equal((await send('POST', '/pos/gift-cards/GIFT%2F50/redeem', { amount: 31 })).status, 422);
    assert.equal((await send('POST', '/pos/gift-cards/HLC-1000-0003/redeem', { amount: 1 })).status, 422);
    assert.equal((await get('/pos/gift-cards/NOPE')).status, 404);
    assert.equal((await get('/pos/gift-cards')).body.gift_cards.length, 4);
  });

  it('earns and redeems loyalty points', async () => {
    await send('POST', '/pos/loyalty/earn', { customer_id: 2, points: 12 });
    assert.equal((await get('/pos/loyalty/balance?customer_id=2')).body.points, 57);
    assert.equal((await send('POST', '/pos/loyalty/redeem', { customer_id: 2, points: 58 })).status, 422);
    assert.equal((await send('POST', '/pos/loyalty/earn', { customer_id: 99, points: 1 })).status, 404);
  });
});

describe('staff and manager approval', () => {
  it('answers a wrong manager PIN with 403, never 401', async () => {
    assert.equal((await send('POST', '/pos/manager/verify', { pin: SEED_PINS.manager.pin })).status, 200);
    for (const pin of [SEED_PINS.cashier.pin, '0000', 4321, undefined]) {
      assert.equal((await send('POST', '/pos/manager/verify', { pin })).status, 403);
    }
  });

  it('lists staff without their PINs, creates, edits and deactivates them', async () => {
    const listed = (await get('/pos/users?location_id=1')).body.users;
    assert.equal(listed.length, 3);
    assert.ok(listed.every((user: Record<string, unknown>) => !('pin' in user)));
    const created = await send('POST', '/pos/users', { name: 'Noor', role: 'cashier', pin: '2468', location_id: 1 });
    assert.equal(created.status, 201);
    const id = created.body.user_id;
    assert.equal((await send('PATCH', '/pos/users/update', { id, pin: '12' })).status, 422);
    assert.equal((await send('PATCH', '/pos/users/update', { id, role: 'manager', max_discount_pct: 50 })).body.user.is_manager, true);
    for (const role of ['server', 'bartender', 'kitchen']) {
      const changed = (await send('PATCH', '/pos/users/update', { id, role })).body.user;
      assert.deepEqual([changed.role, changed.is_manager], [role, false]);
    }
    assert.equal((await send('PATCH', '/pos/users/update', { id, role: 'owner' })).status, 422);
    assert.equal((await send('PATCH', '/pos/users/deactivate', { id })).body.user.is_active, false);
    const member = { authorization: `Bearer ${(await get(`/_control/token?email=${encodeURIComponent(SEED_MEMBER.email)}`, {})).body.token}` };
    assert.equal((await send('POST', '/pos/users', { name: 'X' }, member)).status, 403);
  });
});
