import { describe, expect, it } from 'vitest';
import type { HeldOrder } from '@/stores/heldOrders';
import {
  heldOrderProducts, normalizeHeldOrders, RELEASE_ITEM_ERROR, RESUME_ERROR, serverHeldProducts, type ServerHeldOrder,
} from '../heldOrdersWorkflow';

const entry = (extra: Record<string, unknown> = {}) => ({ id: 41, orderNumber: 'A-0041', total: 12.5, createdAt: '2026-01-02T10:00:00Z', ...extra });

describe('normalizeHeldOrders', () => {
  it.each([
    ['the reply itself', [entry()]],
    ['orders', { orders: [entry()] }],
    ['data.orders', { data: { orders: [entry()] } }],
    ['data.data', { data: { data: [entry()] } }],
  ])('finds the entries in %s', (_where, reply) => {
    expect(normalizeHeldOrders(reply)).toEqual([{ id: '41', orderNumber: 'A-0041', total: 12.5, createdAt: '2026-01-02T10:00:00Z' }]);
  });

  it('does not read a bare data list, unlike the order list', () => {
    expect(normalizeHeldOrders({ data: [entry()] })).toEqual([]);
  });

  it('keeps only entries with an id, a total of at least 0 and a creation time; the number falls back to the id', () => {
    const read = normalizeHeldOrders([
      entry({ id: undefined }), entry({ total: -1 }), entry({ total: '3' }), entry({ createdAt: undefined }), 'x',
      entry({ id: 'h-2', orderNumber: undefined, customerName: ' Ana ' }),
    ]);
    expect(read).toEqual([{ id: 'h-2', orderNumber: 'h-2', customerName: 'Ana', total: 12.5, createdAt: '2026-01-02T10:00:00Z' }]);
  });

  it('reads held lines with their defaults', () => {
    const [order] = normalizeHeldOrders([entry({
      items: [{ menuItemId: 3, name: 'Latte', quantity: 2, unitPrice: 3.5 }, { productId: ' 9 ', quantity: 0, price: -2 }, 'x'],
    })]);
    expect(order?.items).toEqual([
      { menuItemId: '3', name: 'Latte', quantity: 2, unitPrice: 3.5 },
      { productId: '9', name: 'Item', quantity: 1, price: 0 },
    ]);
  });
});

const held = (items: HeldOrder['items']): HeldOrder => ({ id: 'held_1', label: 'Table 4', items, createdAt: '2026-01-02T10:00:00Z' });

describe('heldOrderProducts', () => {
  it('reads the product id from the id or from a cart line id before its first colon', () => {
    const products = heldOrderProducts(held([
      { id: '12::', name: 'Latte', price: 3.5, quantity: 1 },
      { id: '7', name: 'Scone', price: -1, quantity: 0 },
    ]));
    expect(products).toEqual([
      { id: '12::', productId: 12, name: 'Latte', unitPrice: 3.5, price: 3.5 },
      { id: '7', productId: 7, name: 'Scone', unitPrice: 0, price: 0 },
    ]);
  });

  it('repeats a product once per unit', () => {
    expect(heldOrderProducts(held([{ id: '3:Large:11', name: 'Tea', price: 2, quantity: 3 }]))).toHaveLength(3);
  });

  it.each([['abc'], ['combo_4::'], [''], ['0:']])('refuses the item id %j', (id) => {
    expect(() => heldOrderProducts(held([{ id, name: 'x', price: 1, quantity: 1 }]))).toThrow(RELEASE_ITEM_ERROR);
  });
});

describe('serverHeldProducts', () => {
  const server = (extra: Partial<ServerHeldOrder>): ServerHeldOrder => ({ id: '41', orderNumber: 'A-0041', total: 5, createdAt: 'now', ...extra });

  it('takes the menu item id, else the product id, else the item id, and the unit price, else the price', () => {
    const { orderId, products } = serverHeldProducts(server({
      items: [
        { menuItemId: 'x', productId: '5', itemId: '6', name: ' Latte ', unitPrice: 3, price: 9, quantity: 2 },
        { itemId: '8', name: '  ', price: 1.5, qty: 1 },
      ],
    }));
    expect(orderId).toBe(41);
    expect(products).toEqual([
      { id: '5', productId: 5, name: 'Latte', unitPrice: 3, price: 3 },
      { id: '5', productId: 5, name: 'Latte', unitPrice: 3, price: 3 },
      { id: '8', productId: 8, name: 'Item', unitPrice: 1.5, price: 1.5 },
    ]);
  });

  it('resumes an order without items as an empty product list', () => {
    expect(serverHeldProducts(server({}))).toEqual({ orderId: 41, products: [] });
  });

  it.each([
    ['an order id that is not a positive integer', server({ id: 'h-2' })],
    ['a line without a product id', server({ items: [{ name: 'Tea', id: '3' }] })],
  ])('refuses %s', (_what, order) => {
    expect(() => serverHeldProducts(order)).toThrow(RESUME_ERROR);
  });
});
