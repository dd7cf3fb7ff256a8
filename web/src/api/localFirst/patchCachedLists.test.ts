// @vitest-environment node
import { beforeEach, describe, expect, it } from 'vitest';
import { clearLocalDb } from '@/test/fakeHttp';
import { localDb } from './db';
import { patchCachedLists } from './patchCachedLists';
import { copyParams, requestKey } from './requestKey';
import { writeSnapshot } from './snapshots';
import type { JsonRecord, WriteMethod } from './types';

async function remembered(url: string, params?: JsonRecord) {
  return (await localDb.apiSnapshots.get(requestKey(url, copyParams(params))))?.responseBody;
}

beforeEach(clearLocalDb);

describe('where a list lives in a remembered body', () => {
  const entry = { id: 5, name: 'Five' };
  it.each([
    ['a bare list', [{ id: 1 }], [entry, { id: 1 }]],
    ['the primary member', { tables: [{ id: 1 }], total: 1 }, { tables: [entry, { id: 1 }], total: 1 }],
    ['data', { data: [{ id: 1 }] }, { data: [entry, { id: 1 }] }],
    ['a member inside data', { data: { tables: [{ id: 1 }], page: 1 } }, { data: { tables: [entry, { id: 1 }], page: 1 } }],
    ['data inside data', { data: { data: [{ id: 1 }] } }, { data: { data: [entry, { id: 1 }] } }],
    ['nowhere', { total: 0 }, { total: 0, tables: [entry] }],
    ['not a record', 'oops', { tables: [entry] }],
  ])('%s', async (_, body, expected) => {
    await writeSnapshot('/pos/tables', undefined, body);
    await patchCachedLists('post', '/pos/tables/5/merge', undefined, entry);
    expect(await remembered('/pos/tables')).toEqual(expected);
  });

  it('creates the remembered list of a root never read', async () => {
    await patchCachedLists('put', '/pos/tables/3', { label: 'x' }, { ok: true });
    expect(await remembered('/pos/tables')).toEqual({ tables: [] });
    await patchCachedLists('post', '/pos/gift-cards', { code: 'G1' }, { id: 8, code: 'G1' });
    expect(await remembered('/pos/gift-cards')).toEqual({ giftCards: [{ id: 8, code: 'G1' }] });
  });

  it('patches every remembered page of a root, whatever its parameters', async () => {
    await writeSnapshot('/pos/orders', { page: 1 }, { orders: [{ id: 1 }] });
    await writeSnapshot('/pos/orders', { page: 2 }, { orders: [{ id: 2 }] });
    await patchCachedLists('post', '/pos/orders', { items: [] }, { id: 9, total: 0 });
    expect(((await remembered('/pos/orders', { page: 1 })) as JsonRecord).orders).toHaveLength(2);
    expect(((await remembered('/pos/orders', { page: 2 })) as JsonRecord).orders).toHaveLength(2);
    expect(await remembered('/pos/orders')).toBeUndefined();
  });
});

describe('the seven rules', () => {
  beforeEach(async () => {
    await writeSnapshot('/pos/orders', undefined, {
      orders: [
        { id: 5, status: 'pending', total: 10 },
        { orderId: '7', status: 'pending' },
        { id: 17, status: 'pending' },
      ],
    });
    await writeSnapshot('/pos/orders/7', undefined, { id: 7, status: 'pending' });
    await writeSnapshot('/pos/tables', undefined, { data: { tables: [{ id: 1, label: 'T1', status: 'available' }, { id: 2 }] } });
    await writeSnapshot('/pos/menu-items', { category: 'drinks' }, { items: [{ id: 12, price: 3 }, { id: 13, price: 4 }] });
  });

  const orders = async () => ((await remembered('/pos/orders')) as { orders: JsonRecord[] }).orders;
  const tables = async () => ((await remembered('/pos/tables')) as { data: { tables: JsonRecord[] } }).data.tables;
  const items = async () => ((await remembered('/pos/menu-items', { category: 'drinks' })) as { items: JsonRecord[] }).items;

  it('1: a created order goes first, merged over the order built from the body, with its own remembered read', async () => {
    await patchCachedLists('post', '/pos/orders', { items: [{ name: 'Tea', unit_price: 2, quantity: 3 }] }, { orderId: 40, number: 'A-40' });
    const [first] = await orders();
    expect(first).toMatchObject({ id: 40, orderId: 40, order_id: 40, number: 'A-40', total: 6, status: 'pending' });
    expect(first).not.toHaveProperty('offline');
    expect(first).not.toHaveProperty('pendingSync');
    expect(await remembered('/pos/orders/40')).toEqual(first);
  });

  it('1: an answer still pending sync keeps the offline marks; a known order is replaced in place', async () => {
    await patchCachedLists('post', '/pos/orders', {}, { id: 17, pendingSync: true, status: 'open' });
    const list = await orders();
    expect(list).toHaveLength(3);
    expect(list[2]).toMatchObject({ id: 17, status: 'open', offline: true, pendingSync: true });
  });

  it('2: a created table goes into the table lists without a single-table read', async () => {
    await patchCachedLists('post', '/pos/tables', { label: 'Bar 1', seats: 2 }, { id: 30 });
    expect((await tables())[0]).toMatchObject({ id: 30, label: 'Bar 1', seats: 2, status: 'available' });
    expect(await remembered('/pos/tables/30')).toBeUndefined();
  });

  it.each(['put', 'patch'] as const)('3: %s of a table status sets the status', async (method) => {
    await patchCachedLists(method, '/pos/tables/1/status', { status: 'occupied' }, { ok: true });
    expect(await tables()).toEqual([{ id: 1, label: 'T1', status: 'occupied' }, { id: 2 }]);
  });

  it('4: a table edit overlays the reply, else the body; a delete removes it', async () => {
    await patchCachedLists('put', '/pos/tables/2', { label: 'Body' }, { label: 'Reply', id: 99 });
    expect((await tables())[1]).toEqual({ id: 2, label: 'Reply' });
    await patchCachedLists('put', '/pos/tables/2', { seats: 8 }, 'done');
    expect((await tables())[1]).toEqual({ id: 2, label: 'Reply', seats: 8 });
    await patchCachedLists('delete', '/pos/tables/1', undefined, null);
    expect(await tables()).toEqual([{ id: 2, label: 'Reply', seats: 8 }]);
  });

  it.each([
    ['post', 'payment', {}, 'paid'],
    ['post', 'void', { reason: 'Manager void' }, 'voided'],
    ['post', 'refund', { amount: 3 }, 'refunded'],
    ['post', 'hold', {}, 'held'],
    ['post', 'send-to-kitchen', {}, 'sent'],
    ['put', 'status', { status: ' ready ' }, 'ready'],
    ['put', 'status', { status: '' }, 'pending'],
    ['put', 'status', {}, 'pending'],
  ] as const)('5: %s /pos/orders/7/%s %j marks the order %s', async (method, action, body, status) => {
    await patchCachedLists(method, `/pos/orders/7/${action}`, body, { whatever: true });
    const list = await orders();
    expect(list[1]).toEqual({ orderId: '7', status });
    expect(list[0]).toMatchObject({ status: 'pending' });
    expect(await remembered('/pos/orders/7')).toEqual({ id: 7, status });
  });

  it('6: a POST below a root upserts the reply, else the body, and nothing else', async () => {
    await patchCachedLists('post', '/pos/menu-items', { name: 'New' }, { id: 14, name: 'New' });
    await patchCachedLists('post', '/pos/menu-items/12/clone', { id: 12, price: 5 }, 'text reply');
    await patchCachedLists('post', '/pos/menu-items/import', ['a'], 'text');
    expect(await items()).toEqual([{ id: 14, name: 'New' }, { id: 12, price: 5 }, { id: 13, price: 4 }]);
  });

  it('7: an edit of <root>/<digits> overlays, keeping the entry id; a delete removes it', async () => {
    await patchCachedLists('put', '/pos/menu-items/12', { price: 3.5 }, { id: 'other', price: 3.75 });
    expect((await items())[0]).toEqual({ id: 12, price: 3.75 });
    await patchCachedLists('delete', '/pos/menu-items/13', undefined, {});
    expect(await items()).toEqual([{ id: 12, price: 3.75 }]);
  });

  it('7: deleting item 17 of order 5 leaves order 17 alone', async () => {
    await patchCachedLists('delete', '/pos/orders/5/items/17', undefined, {});
    await patchCachedLists('put', '/pos/orders/5/items/17', { quantity: 2 }, {});
    expect((await orders()).map((order) => order.id ?? order.orderId)).toEqual([5, '7', 17]);
    expect((await orders())[2]).toEqual({ id: 17, status: 'pending' });
  });

  it.each([
    ['post', '/pos/cash/drop'],
    ['put', '/pos/settings'],
    ['delete', '/pos/floors/3'],
    ['put', '/pos/menu-items/abc'],
  ] as const)('patches nothing for %s %s', async (method: WriteMethod, url) => {
    const before = await localDb.apiSnapshots.toArray();
    await patchCachedLists(method, url, { id: 12, price: 0 }, { id: 12, price: 0 });
    expect(await localDb.apiSnapshots.toArray()).toEqual(before);
  });
});
