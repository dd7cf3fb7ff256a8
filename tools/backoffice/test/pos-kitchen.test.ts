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
