// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { readServerReceipts, receiptListOf } from './serverReceipts';

const NOW = '2026-03-14T18:05:00.000Z';
const read = (list: unknown[]) => {
  vi.useFakeTimers({ now: new Date(NOW), toFake: ['Date'] });
  try {
    return readServerReceipts(list);
  } finally {
    vi.useRealTimers();
  }
};
const one = (reply: unknown) => read([reply])?.[0];

describe('server receipts', () => {
  it.each<[string, unknown, unknown]>([
    ['a complete reply', {
      id: 12, orderId: 'A-0012', total: 7.8, customerName: 'Alice', emailed: true, printedAt: '2026-03-14T09:00:00Z',
      items: [{ name: 'Flat White', qty: 2, price: 3.9 }],
      payments: [{ id: 3, method: 'card', amount: 7.8, tipAmount: 1, reference: 'X1', createdAt: '2026-03-14T09:00:00Z' }],
    }, {
      id: '12', orderId: 'A-0012', total: 7.8, customerName: 'Alice', emailed: true, printedAt: '2026-03-14T09:00:00Z',
      items: [{ name: 'Flat White', qty: 2, price: 3.9 }],
      payments: [{ id: '3', method: 'card', amount: 7.8, tipAmount: 1, reference: 'X1', createdAt: '2026-03-14T09:00:00Z' }],
    }],
    ['order number, then the id, stand in for the order id; paidAt for the time', {
      id: ' 5 ', orderNumber: 'A-0005', total: 2.5, paidAt: '2026-03-14T10:00:00Z',
    }, { id: '5', orderId: 'A-0005', orderNumber: 'A-0005', total: 2.5, printedAt: '2026-03-14T10:00:00Z', items: [], payments: [] }],
    ['the order id beside its number, and the figures, as the back office gives them', {
      id: 6, orderId: 12, orderNumber: 'A-0012', total: 10.8, subtotal: 10, tax: 0.8, tip: 0, discount: 0,
    }, { id: '6', orderId: '12', orderNumber: 'A-0012', total: 10.8, subtotal: 10, taxAmount: 0.8, tipAmount: 0, discountAmount: 0,
      printedAt: NOW, items: [], payments: [] }],
    ['a payment method without payments gives one payment of the whole total', {
      id: 9, total: 12.5, paymentMethod: 'cash', printedAt: '2026-03-14T11:00:00Z',
    }, {
      id: '9', orderId: '9', total: 12.5, printedAt: '2026-03-14T11:00:00Z', items: [],
      payments: [{ id: 'payment-9', method: 'cash', amount: 12.5, createdAt: '2026-03-14T11:00:00Z' }],
    }],
    ['the implicit payment of a reply without a time is dated now; an unknown method reads as other', {
      id: 4, total: 3, paymentMethod: 'qr',
    }, {
      id: '4', orderId: '4', total: 3, printedAt: NOW, items: [],
      payments: [{ id: 'payment-4', method: 'other', amount: 3, createdAt: NOW }],
    }],
    ['a blank id, a total that is no number and blank times', {
      id: '  ', total: 'lots', printedAt: ' ', paidAt: '',
    }, { id: '', orderId: '', total: 0, printedAt: NOW, items: [], payments: [] }],
    ['numbers kept as numbers, items and payments coerced with their fallbacks', {
      id: 2, orderId: 17, total: 4, printedAt: 1773482700000,
      items: [{ qty: 'x', price: '2.50' }, { name: 'Tea', qty: '3' }],
      payments: [{ id: 'p1', method: 'gift_card', amount: 'none', tipAmount: null, reference: null }],
      customerName: null, emailed: null,
    }, {
      id: '2', orderId: '17', total: 4, printedAt: '1773482700000',
      items: [{ name: 'Item', qty: 1, price: 2.5 }, { name: 'Tea', qty: 3, price: 0 }],
      payments: [{ id: 'p1', method: 'gift_card', amount: 0, createdAt: NOW }],
    }],
  ])('%s', (_, reply, record) => {
    expect(one(reply)).toEqual(record);
  });

  it.each<[string, unknown]>([
    ['an element that is not a record', 'receipt'],
    ['an order id of the wrong kind', { id: 1, orderId: { n: 1 } }],
    ['an item name of the wrong kind', { id: 1, items: [{ name: 42 }] }],
    ['an item that is not a record', { id: 1, items: ['Latte'] }],
    ['a payment id of the wrong kind', { id: 1, payments: [{ id: null, method: 'cash', amount: 1 }] }],
  ])('%s fails the whole list', (_, bad) => {
    expect(read([{ id: 1, total: 1 }, bad])).toBeNull();
  });

  it.each<[string, unknown, unknown[]]>([
    ['receipts', { receipts: [1], data: [2] }, [1]],
    ['data', { data: [2] }, [2]],
    ['neither', { receipts: 'x' }, []],
    ['no record', null, []],
  ])('the list comes from %s', (_, reply, list) => {
    expect(receiptListOf(reply)).toEqual(list);
  });
});
