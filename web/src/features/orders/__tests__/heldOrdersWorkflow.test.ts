import { beforeEach, describe, expect, it, vi } from 'vitest';
import { chargeSale, defaultChargeDeps } from '@/features/payment/chargeSale';
import { buildOrderCreatePayload } from '@/stores/cart/orderPayload';
import { defaultSettings } from '@/stores/settings';
import { heldOrderInput } from '@/features/pos/heldOrder';
import { comboToCartProduct, toCartProduct } from '@/stores/cart/cartProduct';
import { useCartStore } from '@/stores/cart/cartStore';
import { priceCart } from '@/stores/cart/salePricing';
import { useHeldOrdersStore, type HeldOrder } from '@/stores/heldOrders';
import { SALES, type TableSale } from '@/test/salesTable';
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

  it('reads a combo back from its line id alone, as the same combo line at its price', () => {
    useCartStore.getState().clearCart();
    for (const product of heldOrderProducts(held([{ id: 'combo_4::', name: 'Lunch deal', price: 9.5, quantity: 2 }]))) useCartStore.getState().addItem(product);
    expect(useCartStore.getState().items).toMatchObject([{ lineId: 'combo_4::', productId: 4, comboId: 4, quantity: 2, unitPrice: 9.5 }]);
    useCartStore.getState().clearCart();
  });

  it('brings each line back with its note, into a cart line carrying it', () => {
    useCartStore.getState().clearCart();
    const order = { id: 'held_1', label: 'Table 3', createdAt: 'now', items: [{ id: '7::', name: 'Avocado Toast', price: 8.5, quantity: 2, notes: 'sesame allergy' }, { id: '1::', name: 'Espresso', price: 2.8, quantity: 1 }] };
    for (const product of heldOrderProducts(order)) useCartStore.getState().addItem(product);
    expect(useCartStore.getState().items.map((l) => [l.name, l.quantity, l.notes])).toEqual([['Avocado Toast', 2, 'sesame allergy'], ['Espresso', 1, undefined]]);
    useCartStore.getState().clearCart();
  });

  it('repeats a product once per unit', () => {
    expect(heldOrderProducts(held([{ id: '3:Large:11', name: 'Tea', price: 2, quantity: 3 }]))).toHaveLength(3);
  });

  it.each([['abc'], ['combo_x::'], ['combo_0::'], [''], ['0:']])('refuses the item id %j', (id) => {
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

  it('reads the table and each line\'s note of a server held order', () => {
    const [order] = normalizeHeldOrders({ orders: [{ id: 8, orderNumber: 'A-0008', total: 9.5, createdAt: 'now', tableId: 11,
      items: [{ menuItemId: 7, name: 'Club Sandwich', quantity: 1, unitPrice: 9.5, notes: 'no mayo' }] }] });
    expect(order?.tableId).toBe(11);
    expect(serverHeldProducts(order as ServerHeldOrder).products.map((p) => [p.productId, p.notes])).toEqual([[7, 'no mayo']]);
  });

  it('resumes an order without items as an empty product list', () => {
    expect(serverHeldProducts(server({}))).toEqual({ orderId: 41, products: [] });
  });

  it.each([
    ['an order id that is not a positive integer', server({ id: 'h-2' })],
    ['a line without a product id', server({ items: [{ name: 'Tea', id: '3' }] })],
    ['a combo line id without a usable combo', server({ items: [{ name: 'Lunch deal', menuItemId: 'combo_0::', productId: 'combo_x' }] })],
  ])('refuses %s', (_what, order) => {
    expect(() => serverHeldProducts(order)).toThrow(RESUME_ERROR);
  });
});

describe('a held cart comes back charging the same', () => {
  beforeEach(() => {
    localStorage.clear();
    useCartStore.getState().clearCart();
  });

  // The sales a cart rings up by tapping tiles: whole quantities, no discounts, no tip.
  const tapped = (sale: TableSale) => !sale.tip && !sale.orderDiscount
    && sale.lines.every((l) => !l.discountPct && !l.discountAmount && Number.isInteger(l.quantity));
  it.each(SALES.filter(tapped)
    .map((sale) => [sale.name, sale] as const))('%s, held and released', (_name, sale) => {
    const cart = useCartStore.getState();
    sale.lines.forEach((entry, index) => {
      const product = entry.combo
        ? comboToCartProduct({ id: index + 1, name: entry.name, price: entry.unitPrice })
        : { ...toCartProduct({ id: index + 1, name: entry.name, price: entry.unitPrice, taxRate: entry.taxRate }), modifiers: entry.modifiers };
      for (let unit = 0; unit < entry.quantity; unit += 1) cart.addItem(product);
    });
    const before = useCartStore.getState().items;
    const held = useHeldOrdersStore.getState().hold(heldOrderInput(before, null, null, new Date()));
    useCartStore.getState().clearCart();
    for (const product of heldOrderProducts(useHeldOrdersStore.getState().release(held?.id ?? '') as HeldOrder)) useCartStore.getState().addItem(product);
    const after = useCartStore.getState().items;
    expect(after.map(({ lineId, taxRate, modifiers, comboId, quantity }) => ({ lineId, taxRate, modifiers, comboId, quantity })))
      .toEqual(before.map(({ lineId, taxRate, modifiers, comboId, quantity }) => ({ lineId, taxRate, modifiers, comboId, quantity })));
    const { subtotal, tax, total } = priceCart({ items: after, orderDiscount: null }, sale.terminalTaxRate);
    expect({ subtotal, tax, total }).toEqual({ subtotal: sale.expected.subtotal, tax: sale.expected.tax, total: sale.expected.total });
  });

  it('a combo held, released and charged is sent and charged as that combo', async () => {
    const combo = comboToCartProduct({ id: 4, name: 'Lunch deal', price: 9.5 });
    useCartStore.getState().addItem(combo);
    useCartStore.getState().addItem(combo);
    const held = useHeldOrdersStore.getState().hold(heldOrderInput(useCartStore.getState().items, null, null, new Date()));
    useCartStore.getState().clearCart();
    for (const product of heldOrderProducts(useHeldOrdersStore.getState().release(held?.id ?? '') as HeldOrder)) useCartStore.getState().addItem(product);
    const cart = useCartStore.getState();
    const amounts = priceCart(cart, 0);
    const payload = buildOrderCreatePayload({ ...cart, locationId: 1, tablesEnabled: false }, { kind: 'checkout', paymentMethod: 'card' });
    const createOrder = vi.fn(() => Promise.resolve({ id: 9 }));
    const chargeOrder = vi.fn(() => Promise.resolve({ status: 'paid' }));
    await chargeSale(
      { localOrderId: 'local-1', lines: cart.items, amounts, method: 'card', tender: { received: 19, canCharge: true }, payload, serverOrderId: null,
        customerId: null, printer: defaultSettings().printer, business: { name: 'Harbour Lane', address: '', phone: '' }, receiptFooter: '', cashDrawerEnabled: false },
      { ...defaultChargeDeps(vi.fn(), { warning: vi.fn(), success: vi.fn() }), createOrder, chargeOrder, printSaleReceipt: () => Promise.resolve({ kind: 'ok' }) },
    );
    expect(payload.items).toMatchObject([{ combo_id: 4, name: 'Lunch deal', quantity: 2, unit_price: 9.5 }]);
    expect(payload.items[0]).not.toHaveProperty('menu_item_id');
    // 2 × 9.50, no tax.
    expect(chargeOrder).toHaveBeenCalledWith(9, { payment_method: 'card', amount_paid: 19 });
  });

  it.each([
    ['its line id as the menu item id', { menuItemId: 'combo_4::' }],
    ['its line key as the product id', { productId: 'combo_4', itemId: '90' }],
    ['a combo id beside the number it was sent under', { menuItemId: '4', comboId: 4 }],
  ])('a combo in a resumed server order, read from %s, comes back as that combo and is charged on the order', async (_what, ids) => {
    const [order] = normalizeHeldOrders({ orders: [{ id: 41, orderNumber: 'A-0041', total: 25.8, createdAt: 'now', items: [
      { ...ids, name: 'Lunch deal', quantity: 2, unitPrice: 9.5, taxRate: 20 },
      { menuItemId: 4, name: 'Scone', quantity: 1, unitPrice: 3, taxRate: 0 },
    ] }] });
    const { orderId, products } = serverHeldProducts(order as ServerHeldOrder);
    for (const product of products) useCartStore.getState().addItem(product);
    useCartStore.getState().setServerOrderId(orderId);
    const cart = useCartStore.getState();
    // Combo 4 and catalogue item 4 stay two lines.
    expect(cart.items.map(({ lineId, productId, comboId, quantity }) => [lineId, productId, comboId, quantity]))
      .toEqual([['combo_4::', 4, 4, 2], ['4::', 4, undefined, 1]]);
    // 2 × 9.50 at 20 % is 19.00 and 3.80; the scone 3.00 untaxed: 25.80.
    const amounts = priceCart(cart, 0);
    expect([amounts.subtotal, amounts.tax, amounts.total]).toEqual([22, 3.8, 25.8]);
    const createOrder = vi.fn();
    const chargeOrder = vi.fn(() => Promise.resolve({ status: 'paid' }));
    await chargeSale(
      { localOrderId: 'local-1', lines: cart.items, amounts, method: 'card', tender: { received: 25.8, canCharge: true },
        payload: buildOrderCreatePayload({ ...cart, locationId: 1, tablesEnabled: false }, { kind: 'checkout', paymentMethod: 'card' }),
        serverOrderId: cart.serverOrderId, customerId: null, printer: defaultSettings().printer,
        business: { name: 'Harbour Lane', address: '', phone: '' }, receiptFooter: '', cashDrawerEnabled: false },
      { ...defaultChargeDeps(vi.fn(), { warning: vi.fn(), success: vi.fn() }), createOrder, chargeOrder, printSaleReceipt: () => Promise.resolve({ kind: 'ok' }) },
    );
    expect(createOrder).not.toHaveBeenCalled();
    expect(chargeOrder).toHaveBeenCalledWith(41, { payment_method: 'card', amount_paid: 25.8 });
  });

  it('a resumed server line keeps the back office\'s rate', () => {
    const [order] = normalizeHeldOrders([{ id: 41, orderNumber: 'A-0041', total: 23.1, createdAt: 'now', items: [{ menuItemId: 3, name: 'Eggs Benedict', quantity: 2, unitPrice: 10.5, taxRate: 10 }] }]);
    const { products } = serverHeldProducts(order as ServerHeldOrder);
    for (const product of products) useCartStore.getState().addItem(product);
    // 2 × 10.50 at its own 10 %, not at the terminal's 8 %: the back office's 23.10.
    expect(priceCart({ items: useCartStore.getState().items, orderDiscount: null }, 0.08)).toMatchObject({ subtotal: 21, tax: 2.1, total: 23.1, taxLabel: 'Tax (10%)' });
  });
});
