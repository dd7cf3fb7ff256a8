// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { isOpenStatus, normalizeOrder, normalizeOrderList, orderStatuses, readOrder } from './orderRecord';

const order = (extra: Record<string, unknown> = {}) => ({ id: 7, status: 'paid', createdAt: '2026-01-02T10:00:00Z', ...extra });

describe('normalizeOrderList', () => {
  it.each([
    ['the reply itself', [order()]],
    ['orders', { orders: [order()] }],
    ['data.orders', { data: { orders: [order()] } }],
    ['data.data', { data: { data: [order()] } }],
    ['data as a list', { data: [order()] }],
  ])('finds the orders in %s', (_where, reply) => {
    expect(normalizeOrderList(reply).map((o) => o.id)).toEqual(['7']);
  });

  it.each([[null], ['text'], [{ orders: 'none' }], [{ data: { orders: {} } }], [{}]])('reads no orders from %j', (reply) => {
    expect(normalizeOrderList(reply)).toEqual([]);
  });

  it('drops entries without a usable id and reads numeric ids by their whole part', () => {
    const ids = normalizeOrderList([
      order({ id: 0 }), order({ id: undefined }), order({ id: -3 }), order({ id: '  ' }), order({ id: Number.NaN }),
      'not an order', null, order({ id: 12.7 }), order({ id: ' A-9 ' }),
    ]).map((o) => o.id);
    expect(ids).toEqual(['12', 'A-9']);
  });
});

describe('readOrder', () => {
  it('reads every field from its first present key', () => {
    expect(readOrder({
      id: 3, status: 'ready', subtotal: 10, taxAmount: 0.8, tipAmount: 1, discountAmount: 2, total: 9.8,
      createdAt: ' 2026-01-02T10:00:00Z ', orderNumber: ' A-0003 ', tableNumber: 4, updatedAt: 'u', paidAt: ' ', notes: ' window ',
      items: [{ id: 5, itemName: ' Latte ', unitPrice: 3.5, qty: 2.9, sku: 'LAT', lineTotal: 7 }],
    })).toEqual({
      id: '3', status: 'ready', subtotal: 10, tax: 0.8, tip: 1, discount: 2, total: 9.8, createdAt: '2026-01-02T10:00:00Z',
      number: 'A-0003', tableNumber: '4', updatedAt: 'u', notes: 'window',
      items: [{ id: '5', name: 'Latte', price: 3.5, quantity: 2, sku: 'LAT', total: 7 }],
    });
  });

  it('prefers the first key and falls back on amounts that are not finite numbers of at least 0', () => {
    const read = readOrder(order({ tax: 1, taxAmount: 2, number: 'N1', orderNumber: 'N2', subtotal: -1, total: '12', tip: Number.POSITIVE_INFINITY }));
    expect(read).toMatchObject({ tax: 1, number: 'N1', subtotal: 0, total: 0, tip: 0, discount: 0 });
  });

  it.each([
    ['on_hold', 'pending'], ['', 'pending'], [undefined, 'pending'], [' sent ', 'sent'], ['PAID', 'pending'], ['voided', 'voided'],
  ])('reads the status %j as %s', (status, expected) => {
    expect(readOrder(order({ status }))?.status).toBe(expected);
  });

  it('lets an order of an unknown status be voided, and no closed one', () => {
    expect(isOpenStatus(readOrder(order({ status: 'on_hold' }))!.status)).toBe(true);
    expect(orderStatuses.filter((s) => !isOpenStatus(s))).toEqual(['paid', 'cancelled', 'voided', 'refunded']);
  });

  it.each([
    [{ id: 5 }, { id: '5', name: 'Item #5', price: 0, quantity: 0 }],
    [{}, { id: '', name: 'Item', price: 0, quantity: 0 }],
    [{ id: 2, menuItemName: 'Scone', price: -1, unitPrice: 2, quantity: 0.5 }, { id: '2', name: 'Scone', price: 2, quantity: 0 }],
    [{ name: ' ', itemName: 'Tea', quantity: 3, total: -4, status: ' ready ' }, { id: '', name: 'Tea', price: 0, quantity: 3, status: 'ready' }],
  ])('reads the line %j', (line, expected) => {
    expect(readOrder(order({ items: [line, 'x', null] }))?.items).toEqual([expected]);
  });

  it('gives a missing list of lines as empty and a missing creation time as now', () => {
    vi.useFakeTimers({ now: new Date('2026-03-04T05:06:07Z') });
    try {
      expect(readOrder({ id: 1, items: 'none' })).toMatchObject({ items: [], createdAt: '2026-03-04T05:06:07.000Z' });
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('normalizeOrder', () => {
  it.each([
    ['order', { order: order({ id: 1 }), id: 9 }, '1'],
    ['data.order', { data: { order: order({ id: 2 }) } }, '2'],
    ['data.data', { data: { data: order({ id: 3 }) } }, '3'],
    ['the reply itself', order({ id: 4 }), '4'],
  ])('finds the order in %s', (_where, reply, id) => {
    expect(normalizeOrder(reply)?.id).toBe(id);
  });

  it.each([[null], [[order()]], [{ order: { id: 0 }, id: 4 }], [{ data: order() }], [{ status: 'paid' }]])('finds none in %j', (reply) => {
    expect(normalizeOrder(reply)).toBeNull();
  });
});
