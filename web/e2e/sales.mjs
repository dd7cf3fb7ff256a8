// A cashier on duty and a cart ready for checkout, as the terminal stores them, for the suites
// that start at the payment screen (the terminal suite adds lines through the screen itself).

export const CASHIER = {
  id: '202', posUserId: '1202', locationId: 1, name: 'Sam Rivera', role: 'cashier',
  capabilities: { canVoid: false, canRefund: false, canOpenDrawer: true, canApplyDiscount: true, maxDiscountPct: 10 },
};

/** A cart line as the cart store keeps it. */
export function cartLine(productId, name, unitPrice, quantity, taxRate) {
  const lineId = `${productId}::`;
  return { lineId, id: lineId, productId, name, unitPrice, price: unitPrice, quantity, modifiers: [], discountPct: 0, discountAmount: 0, taxRate, status: 'pending' };
}
export const ESPRESSOS = cartLine(1, 'Espresso', 2.8, 2, 10);
export const FLAT_WHITE = cartLine(3, 'Flat White', 3.9, 1, 0);

export function cart(items, over = {}) {
  return {
    items, serverOrderId: null, orderId: null, orderType: 'takeaway', branchId: 1, terminalId: 1, employeeId: 202,
    tableId: null, floorId: null, tableNumber: null, customerId: null, customerName: null, notes: '', isHeld: false,
    orderDiscount: null, tipAmount: 0, payments: [], ...over,
  };
}

/** Persisted stores as the terminal writes them, put in place once before the first page runs. */
export function seed(context, stores) {
  const entries = {
    'pos-terminal-context': { state: { locationId: 1, terminalId: 1 }, version: 0 },
    'employee-session': { state: { employee: CASHIER, isActive: true }, version: 0 },
    ...stores,
  };
  return context.addInitScript((values) => {
    if (window.sessionStorage.getItem('e2e-seeded')) return;
    window.sessionStorage.setItem('e2e-seeded', '1');
    for (const [name, value] of Object.entries(values)) localStorage.setItem(name, value);
  }, Object.fromEntries(Object.entries(entries).map(([name, value]) => [name, JSON.stringify(value)])));
}
export const withCart = (items, over) => ({ 'pos-active-cart': { state: cart(items, over), version: 1 } });

/** A persisted store's state as the page last wrote it. */
// A persisted store's state. The receipts (`pos-receipts/<id>`) and the drawer's movements
// (`pos-cash-drawer/<id>`) are kept one entry each: they read back as the one list they make,
// newest first.
export const stored = (page, name) => page.evaluate((key) => {
  const rows = (prefix, field) => Object.keys(localStorage).filter((k) => k.startsWith(prefix))
    .map((k) => JSON.parse(localStorage.getItem(k))).sort((a, b) => b.seq - a.seq).map((row) => row[field]);
  if (key === 'pos-receipts') {
    const receipts = rows('pos-receipts/', 'receipt');
    return receipts.length === 0 ? null : { receipts };
  }
  const state = JSON.parse(localStorage.getItem(key) ?? 'null')?.state ?? null;
  return key === 'pos-cash-drawer' && state ? { ...state, movements: rows('pos-cash-drawer/', 'movement') } : state;
}, name);

/** The local-first layer's queued writes, oldest first. */
export const queuedWrites = (page) => page.evaluate(() => new Promise((done, fail) => {
  const open = indexedDB.open('zorvu-pos');
  open.onerror = () => fail(open.error);
  open.onsuccess = () => {
    const rows = open.result.transaction('apiMutations').objectStore('apiMutations').getAll();
    rows.onsuccess = () => {
      open.result.close();
      done(rows.result.sort((a, b) => a.createdAt - b.createdAt));
    };
  };
}));
