import assert from 'node:assert/strict';
import { describe, it } from 'node:test';
import { call, openSocket, ownerSuite, until } from './helpers.ts';

const suite = ownerSuite();

const get = (path: string) => call(suite.bo, path, { headers: suite.auth });
const send = (method: string, path: string, body?: unknown) =>
  call(suite.bo, path, { method, headers: { 'content-type': 'application/json', ...suite.auth }, ...(body === undefined ? {} : { body: JSON.stringify(body) }) });

async function menuId(name: string): Promise<number> {
  return (await get('/pos/menu-items')).body.items.find((item: { name: string }) => item.name === name).id;
}

/** An order of a coffee (bar) and two sandwiches (kitchen) sent to the kitchen. */
async function sentOrder() {
  const items = [
    { menu_item_id: await menuId('Flat White'), quantity: 1 },
    { menu_item_id: await menuId('Club Sandwich'), quantity: 2, notes: 'No mayo' },
    { menu_item_id: await menuId('Butter Croissant'), quantity: 1 },
  ];
  const created = await send('POST', '/pos/orders', { location_id: 1, type: 'dine_in', items });
  await send('POST', `/pos/orders/${created.body.id}/send-to-kitchen`);
  return created.body;
}

describe('kitchen tickets', () => {
  it('lists one ticket per order and station in the display words, and filters by station', async () => {
    const order = await sentOrder();
    const { body } = await get('/pos/kds/orders');
    const tickets = body.orders.map((t: any) => ({ id: t.id, number: t.number, station: t.station, status: t.status, items: t.items.map((i: any) => [i.name, i.qty, i.notes]) }));
    const [bar, kitchen] = order.items.map((item: { id: number }) => item.id);
    assert.deepEqual(tickets, [
      { id: bar, number: order.order_number, station: 'Bar', status: 'new', items: [['Flat White', 1, null]] },
      { id: kitchen, number: order.order_number, station: 'Kitchen', status: 'new', items: [['Club Sandwich', 2, 'No mayo'], ['Butter Croissant', 1, null]] },
    ]);
    assert.deepEqual((await get('/pos/kds/orders?station=bar')).body.orders.map((t: any) => t.station), ['Bar']);
    assert.equal((await get('/pos/kds/orders?station=all')).body.orders.length, 2);
  });

  it('moves every open line of the station with the display words, announces it, and drops served tickets', async () => {
    const order = await sentOrder();
    const { ws, messages } = await openSocket(suite.bo, suite.token);
    ws.send(JSON.stringify({ op: 'subscribe', topics: ['owner:100'] }));
    await until(() => suite.bo.app.realtime.publish('owner:100', { type: 'probe' }) > 0, 'subscription');
    const kitchen = order.items[1].id;
    assert.equal((await send('PUT', `/pos/kds/items/${kitchen}`, { status: 'cooking' })).status, 200);
    let tickets = (await get('/pos/kds/orders?station=kitchen')).body.orders;
    assert.deepEqual([tickets[0].status, tickets[0].items.map((i: any) => i.status)], ['cooking', ['preparing', 'preparing']]);
    await until(() => messages.some((m) => m.event?.type === 'pos:kds:item:updated' && m.event.item_id === kitchen), 'the kitchen event');
    await send('PUT', `/pos/kds/items/${kitchen}`, { status: 'ready' });
    await send('PUT', `/pos/kds/items/${kitchen}`, { status: 'served' });
    tickets = (await get('/pos/kds/orders')).body.orders;
    assert.deepEqual(tickets.map((t: any) => t.station), ['Bar']);
    assert.equal((await send('PUT', `/pos/kds/items/${kitchen}`, { status: 'burnt' })).status, 422);
    ws.close();
  });
});

describe('the kitchen from the order onwards', () => {
  it('gets an order once it is created, announced on the owner topic; a held or voided one is not cooked', async () => {
    const { ws, messages } = await openSocket(suite.bo, suite.token);
    ws.send(JSON.stringify({ op: 'subscribe', topics: ['owner:100'] }));
    await until(() => suite.bo.app.realtime.publish('owner:100', { type: 'probe' }) > 0, 'subscription');
    const items = [{ menu_item_id: await menuId('Club Sandwich'), quantity: 1 }];
    const placed = (await send('POST', '/pos/orders', { location_id: 1, type: 'dine_in', table_id: 3, items })).body;
    await until(() => messages.some((m) => m.event?.type === 'pos:order:created' && m.event.order_id === placed.id), 'the created event');
    const parked = (await send('POST', '/pos/orders', { location_id: 1, items })).body;
    await send('POST', `/pos/orders/${parked.id}/hold`, {});
    const dropped = (await send('POST', '/pos/orders', { location_id: 1, items })).body;
    await send('POST', `/pos/orders/${dropped.id}/void`, { reason: 'Mistake' });
    const tickets = (await get('/pos/kds/orders')).body.orders;
    assert.deepEqual(tickets.map((t: any) => [t.order_id, t.status, t.table_id]), [[placed.id, 'new', 3]]);
    ws.close();
  });

  it('marks a table taken while its order is open and frees it once paid or voided', async () => {
    const items = [{ menu_item_id: await menuId('Espresso'), quantity: 1 }];
    const status = async (id: number) => (await get('/pos/tables')).body.tables.find((t: any) => t.id === id).status;
    const paid = (await send('POST', '/pos/orders', { table_id: 4, items })).body;
    const voided = (await send('POST', '/pos/orders', { table_id: 5, items })).body;
    assert.deepEqual([await status(4), await status(5)], ['occupied', 'occupied']);
    await send('POST', `/pos/orders/${paid.id}/payment`, { payment_method: 'card', amount_paid: paid.total });
    await send('POST', `/pos/orders/${voided.id}/void`, { reason: 'Walked out' });
    assert.deepEqual([await status(4), await status(5)], ['available', 'available']);
  });
});

describe('combo lines', () => {
  it('take stock of the combo\'s own components only; a line naming both a combo and an item is refused', async () => {
    const stock = async () => Object.fromEntries((await get('/pos/menu-items')).body.items.map((item: any) => [item.name, item.stock]));
    const before = await stock();
    const combo = (await get('/pos/combos')).body.combos.find((c: any) => c.name === 'Lunch Combo');
    const created = await send('POST', '/pos/orders', { items: [{ combo_id: combo.id, name: 'Lunch Combo', quantity: 2, unit_price: 12 }] });
    assert.equal(created.status, 201);
    assert.deepEqual([created.body.items[0].combo_id, created.body.items[0].menu_item_id, created.body.total > 24], [combo.id, null, true]);
    await send('POST', `/pos/orders/${created.body.id}/payment`, { payment_method: 'card', amount_paid: created.body.total });
    const after = await stock();
    const changed = Object.keys(before).filter((name) => before[name] !== after[name]).sort();
    assert.deepEqual(changed, ['Club Sandwich', 'Lemonade']);
    assert.deepEqual([before['Club Sandwich'] - after['Club Sandwich'], before['Lemonade'] - after['Lemonade']], [2, 2]);
    const both = await send('POST', '/pos/orders', { items: [{ combo_id: combo.id, menu_item_id: 2, name: 'Lunch Combo', quantity: 1 }] });
    const unknown = await send('POST', '/pos/orders', { items: [{ combo_id: 999, name: 'Nothing', quantity: 1 }] });
    assert.deepEqual([both.status, unknown.status], [422, 422]);
  });
});

describe('catalogue in the terminal words', () => {
  it('gives modifier bounds and option price changes, and combo items with their names', async () => {
    const group = (await get('/pos/modifiers')).body.groups[0];
    assert.equal(group.min, group.min_select);
    assert.equal(group.max, group.max_select);
    assert.deepEqual(group.modifiers[0], { id: group.options[0].id, name: group.options[0].name, price_delta: group.options[0].price, group: group.name });
    const combo = (await get('/pos/combos')).body.combos[0];
    assert.deepEqual(combo.items[0], { menu_item_id: combo.items[0].item_id, quantity: 1, item_id: combo.items[0].item_id, qty: 1, name: 'Americano' });
  });
});
