// The two receipts the benchmark prints: a typical sale of 20 lines, and the largest receipt
// the checks accept (500 items, every text at its limit, 64 modifiers each).

function item(name, quantity, unitPrice, modifiers = [], notes = null) {
  return { name, quantity, unit_price: unitPrice, total: Math.round(quantity * unitPrice * 100) / 100, modifiers, notes };
}

function sale(items, extra) {
  const subtotal = Math.round(items.reduce((s, i) => s + i.total, 0) * 100) / 100;
  const tax = Math.round(subtotal * 0.08 * 100) / 100;
  const total = Math.round((subtotal + tax) * 100) / 100;
  const paid = Math.ceil(total / 10) * 10;
  return {
    business_name: 'Zorvu Cafe',
    business_address: '12 Market Street, Springfield',
    business_phone: '+1 555 0100',
    order_number: 'A-1042',
    order_type: 'Dine-in',
    cashier_name: 'Ana',
    table_number: '7',
    items,
    subtotal,
    tax_amount: tax,
    discount_amount: 0,
    tip_amount: 0,
    total,
    payment_method: 'card',
    amount_paid: paid,
    change_due: Math.round((paid - total) * 100) / 100,
    footer_message: 'Thank you, see you soon!',
    open_drawer: true,
    drawer_pin: 2,
    ...extra,
  };
}

export function typicalReceipt() {
  const menu = ['Latte', 'Cappuccino', 'Espresso', 'Croissant', 'Bagel', 'Orange juice', 'Muffin', 'Club sandwich',
    'Soup of the day', 'Caesar salad'];
  const items = [];
  for (let i = 0; i < 20; i++) {
    const modifiers = i % 3 === 0 ? ['oat milk', 'extra shot'] : i % 3 === 1 ? ['no sugar'] : [];
    items.push(item(menu[i % menu.length], 1 + (i % 3), 2.5 + (i % 7) * 0.75, modifiers, i % 5 === 0 ? 'to go' : null));
  }
  return sale(items);
}

export function largestReceipt() {
  const items = [];
  for (let i = 0; i < 500; i++) {
    items.push(item(`Item ${String(i).padStart(3, '0')} `.padEnd(120, 'n'), 1, 1,
      Array.from({ length: 64 }, (_, m) => `mod ${m} `.padEnd(200, 'm')), 'note '.padEnd(200, 'x')));
  }
  return sale(items, {
    business_name: 'B'.repeat(80), business_address: 'A'.repeat(200), business_phone: 'P'.repeat(40),
    order_number: 'O'.repeat(64), order_type: 'T'.repeat(40), cashier_name: 'C'.repeat(80),
    table_number: 'N'.repeat(20), footer_message: 'F'.repeat(200), payment_method: 'M'.repeat(40),
  });
}
