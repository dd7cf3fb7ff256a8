// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { identityOf } from './identity';
import { mergeReply, optimisticAnswer } from './optimistic';

const NOW = Date.UTC(2026, 11, 16, 9, 30);

describe('optimistic answers', () => {
  it('builds a local order from the body', () => {
    const order = optimisticAnswer('post', '/pos/orders', {
      table_id: 4,
      customer_id: 9,
      items: [
        { name: '  Flat white ', unit_price: 3.5, quantity: 2, notes: ' oat ' },
        { name: '', unitPrice: '4.25', quantity: 0 },
        { price: -3, quantity: 'x' },
        'junk',
      ],
    }, NOW);
    const id = order.id as number;
    expect(Number.isInteger(id) && id >= NOW && id < NOW + 1000).toBe(true);
    expect(order).toMatchObject({
      orderId: id,
      order_id: id,
      number: `LOCAL-${String(id).slice(-6)}`,
      tableId: 4,
      table_id: 4,
      customer_id: 9,
      status: 'pending',
      subtotal: 11.25,
      tax: 0,
      tip: 0,
      discount: 0,
      total: 11.25,
      createdAt: '2026-12-16T09:30:00.000Z',
      created_at: '2026-12-16T09:30:00.000Z',
      offline: true,
      pendingSync: true,
    });
    expect(order.number).toMatch(/^LOCAL-\d{6}$/);
    expect(order.items).toEqual([
      { id: `${id}-1`, name: 'Flat white', price: 3.5, unitPrice: 3.5, quantity: 2, notes: 'oat' },
      { id: `${id}-2`, name: 'Item', price: 4.25, unitPrice: 4.25, quantity: 1, notes: '' },
      { id: `${id}-3`, name: 'Item', price: 0, unitPrice: 0, quantity: 1, notes: '' },
      { id: `${id}-4`, name: 'Item', price: 0, unitPrice: 0, quantity: 1, notes: '' },
    ]);
  });

  it.each([
    [{ tableId: 7, items: 'none' }, { tableId: 7, table_id: 7, items: [], total: 0 }],
    [{ table_id: 3, tableId: 7 }, { tableId: 3, table_id: 3 }],
  ])('order body %j', (body, expected) => {
    expect(optimisticAnswer('post', '/pos/orders', body, NOW)).toMatchObject(expected);
  });

  it.each([
    [{ label: ' T1 ', seats: 6 }, { label: 'T1', name: 'T1', number: 'T1', seats: 6, status: 'available' }],
    [{ name: 'Patio', capacity: '2', status: ' reserved ' }, { label: 'Patio', seats: 2, status: 'reserved' }],
    [{ number: 12, seats: 0 }, { label: '12', seats: 4 }],
  ])('table body %j', (body, expected) => {
    expect(optimisticAnswer('post', '/pos/tables', body, NOW)).toMatchObject({ ...expected, offline: true, pendingSync: true });
  });

  it('labels a nameless table with its local id', () => {
    const table = optimisticAnswer('post', '/pos/tables', {}, NOW);
    expect(table.label).toBe(String(table.id));
  });

  it.each([
    ['post', '/pos/orders/5/payment', { amount_paid: 5 }],
    ['put', '/pos/tables/3', { label: 'x' }],
    ['delete', '/pos/floors/2', undefined],
    ['post', '/pos/cash/drop', ['not', 'a', 'record']],
  ] as const)('%s %s echoes the body with a local id', (method, url, body) => {
    const answer = optimisticAnswer(method, url, body, NOW);
    expect(answer).toEqual({ ...(Array.isArray(body) ? {} : body), id: answer.id, offline: true, pendingSync: true });
    expect(answer.id).toBeGreaterThan(0);
  });
});

describe('mergeReply', () => {
  it('takes the reply identity into every id member present, and drops the marks', () => {
    const merged = mergeReply({ id: 1, orderId: 1, order_id: 1, total: 9, offline: true, pendingSync: true }, { orderId: 77, number: 'A-77' }, false);
    expect(merged).toEqual({ id: 77, orderId: 77, order_id: 77, total: 9, number: 'A-77' });
    expect(mergeReply({ id: 1, name: 'a' }, { name: 'b' }, true)).toEqual({ id: 1, name: 'b', offline: true, pendingSync: true });
    expect(identityOf({ id: ' ', orderId: 3 })).toBeUndefined();
    expect(identityOf({ id: null, orderId: ' 3 ' })).toBe('3');
  });
});
