// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { buildPageContext, lookupRoute, routeOf } from '@nuvik/pageContext/buildPageContext';
import { buildPosPageContext, type PosFrameInputs } from '../pageContext/posPageContext';
import { orderIdFromPath, POS_ROUTE_LABELS, POS_ROUTE_MODULES } from '../pageContext/posRoutes';

const pos = (pathname: string, more: Partial<Parameters<typeof buildPageContext>[0]> = {}) =>
  buildPageContext({ appId: 'pos', pathname, routeLabels: POS_ROUTE_LABELS, routeModules: POS_ROUTE_MODULES, ...more });

const FRAME: PosFrameInputs = {
  pathname: '/', settingsBusinessName: '', profileBusinessName: '', employeeId: null, employeeRole: null,
  employeeSessionActive: false, locationId: null, terminalId: null, cartItems: 0, cartTotal: 0, cartAmountDue: 0,
  orderType: 'takeaway', cartHeld: false, cartTableId: null, customerId: null, customerName: null,
  pendingOfflineOrders: 0, failedOfflineOrders: 0, pendingCashMovements: 0, online: true,
};

describe('buildPageContext', () => {
  it.each([
    ['/refund/118?x=1#top', '/refund/118'],
    ['orders#a?b', '/orders'],
    [undefined, '/'],
    ['', '/'],
  ])('the route of %j is %s', (path, route) => {
    expect(routeOf(path)).toBe(route);
  });

  it.each([
    ['/payment/1042', 'Payment', 'checkout'],
    ['/products/quick', 'Quick Product Edit', 'inventory'],
    ['/products/quick/7', 'Quick Product Edit', 'inventory'],
    ['/refund/118', 'Refund', 'orders'],
    ['/receipts', 'Receipts', 'receipts'],
    ['/receipt', 'Receipt', 'receipts'],
    ['/receiptsx', 'Terminal', 'terminal'],
    ['/no-such-screen', 'Terminal', 'terminal'],
  ])('names %s "%s" in module %s', (path, page, module) => {
    expect(pos(path)).toMatchObject({ route: path, page, module });
  });

  it('without tables reads the page from the first segment and the module from it or the app id', () => {
    expect(buildPageContext({ appId: 'crm', pathname: '/gift_cards--list/9' })).toMatchObject({ page: 'Gift Cards List', module: 'gift_cards--list' });
    expect(buildPageContext({ appId: 'crm', pathname: '/' })).toEqual({ app: 'crm', route: '/', module: 'crm' });
    expect(lookupRoute({ '/a': 1, '/a/b': 2 }, '/a/b/c')).toBe(2);
    expect(lookupRoute({ '/a': 1 }, '/ab')).toBeUndefined();
  });

  it.each([
    ['/customers/42', { customer_id: '42' }],
    ['/Orders/0f8fad5b-d9cb-469f-a165-70867728950e', { order_id: '0f8fad5b-d9cb-469f-a165-70867728950e' }],
    ['/products/sku_12a', { product_id: 'sku_12a' }],
    ['/staff/%20%2031%20', { employee_id: '31' }],
    ['/products/quick', undefined],
    ['/customers/abcdefg', undefined],
    ['/payment/1042', undefined],
  ])('finds the entity of %s', (path, selected) => {
    expect(pos(path).selected).toEqual(selected);
  });

  it('lets the given selection and filters win over the path and query, and keeps an empty given object', () => {
    expect(pos('/customers/42', { selected: { customer_id: 7, order_id: 'A-1' } }).selected).toEqual({ customer_id: 7, order_id: 'A-1' });
    expect(pos('/', { search: '?q=latte', filters: { q: 'mocha' } }).filters).toEqual({ q: 'mocha' });
    expect(pos('/', { selected: {}, filters: {} })).toMatchObject({ selected: {}, filters: {} });
  });

  it('reads filters from the query text without secrets, blanks, or overlong values', () => {
    const long = 'x'.repeat(121);
    const context = pos('/', { search: `?token=abc&Password=p&%20status%20=%20open%20&tag=a&tag=b&empty=&=v&note=${long}&code=1&State=s` });
    expect(context.filters).toEqual({ status: 'open', tag: ['a', 'b'], note: `${'x'.repeat(117)}...` });
    expect(pos('/', { search: '?token=abc' }).filters).toBeUndefined();
    expect(pos('/', { search: `?n=${'y'.repeat(120)}` }).filters).toEqual({ n: 'y'.repeat(120) });
  });

  it('keeps five distinct hints, trimmed, and leaves out blank texts', () => {
    const context = pos('/', {
      hints: ['Low stock', 'low stock ', '  ', 'a', 'b', 'c', 'd', 'e'],
      businessName: '   ',
      role: ' manager ',
      appName: 7,
    });
    expect(context.hints).toEqual(['Low stock', 'a', 'b', 'c', 'd']);
    expect(context).not.toHaveProperty('businessName');
    expect(context).not.toHaveProperty('appName');
    expect(context.role).toBe('manager');
    expect(pos('/', { hints: [' ', ''] })).not.toHaveProperty('hints');
  });
});

describe('the POS frame context', () => {
  it.each([
    ['/payment/1042', '1042'],
    ['/split-bill/A%2F7', 'A/7'],
    ['/discount/', null],
    ['/orders/12', null],
    ['/payment', null],
  ])('takes the order id of %s', (path, id) => {
    expect(orderIdFromPath(path)).toBe(id);
  });

  it('with nobody signed in and an empty cart gives empty filters, a zero cart and only the shift hint', () => {
    const context = buildPosPageContext(FRAME);
    expect(context).toEqual({
      app: 'pos', appName: 'POS', route: '/', page: 'Terminal', module: 'terminal', selected: {}, filters: {},
      cacheContext: {
        cart_items: 0, cart_total: 0, cart_amount_due: 0, order_type: 'takeaway', cart_held: false,
        pending_offline_orders: 0, failed_offline_orders: 0, pending_cash_movements: 0, online: true,
      },
      dataFreshness: 'online',
      hints: ['current shift, open orders, tables, receipts, stock, and customers'],
    });
  });

  it('carries the operator, terminal, cart, queues and order or table in view', () => {
    const context = buildPosPageContext({
      ...FRAME, pathname: '/payment/1042', settingsBusinessName: '  ', profileBusinessName: 'Harbour Lane', employeeId: '201',
      employeeRole: 'manager', employeeSessionActive: true, locationId: 1, terminalId: 3, cartItems: 2, cartTotal: 12.345,
      cartAmountDue: 2.005, customerId: 9, customerName: 'Ada', pendingOfflineOrders: 2, failedOfflineOrders: 1, online: false,
    });
    expect(context).toMatchObject({
      page: 'Payment', module: 'checkout', businessName: 'Harbour Lane', role: 'manager', selected: { order_id: '1042' },
      filters: { location_id: 1, terminal_id: 3, employee_id: '201', employee_session: 'active' },
      cacheContext: { cart_items: 2, cart_total: 12.35, cart_amount_due: 2.01, customer_id: 9, customer_name: 'Ada', online: false },
      dataFreshness: 'offline',
      hints: ['current shift, open orders, tables, receipts, stock, and customers', '2 offline order sync pending', '1 offline order sync failed'],
    });
    expect(buildPosPageContext({ ...FRAME, pathname: '/tables', cartTableId: 4 }).selected).toEqual({ table_id: 4 });
    expect(buildPosPageContext({ ...FRAME, pathname: '/', cartTableId: 4 }).selected).toEqual({});
    expect(buildPosPageContext({ ...FRAME, pendingCashMovements: 3 }).hints?.at(-1)).toBe('3 cash movement sync pending');
  });
});
