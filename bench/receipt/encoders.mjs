// The same receipt as our command lays it out, built with the two most used npm encoders.
import ReceiptPrinterEncoder from '@point-of-sale/receipt-printer-encoder';
import thermal from 'node-thermal-printer';

const { printer: ThermalPrinter, types: PrinterTypes } = thermal;
const money = (n) => n.toFixed(2);

export function withNodeThermalPrinter(r) {
  const p = new ThermalPrinter({ type: PrinterTypes.EPSON, width: 42 });
  p.clear();
  p.alignCenter();
  p.bold(true);
  p.setTextQuadArea();
  p.println(r.business_name);
  p.setTextNormal();
  p.bold(false);
  if (r.business_address != null) p.println(r.business_address);
  if (r.business_phone != null) p.println(r.business_phone);
  p.newLine();
  p.alignLeft();
  if (r.order_type != null) p.leftRight(`Order #${r.order_number}`, r.order_type);
  else p.println(`Order #${r.order_number}`);
  if (r.table_number != null) p.println(`Table: ${r.table_number}`);
  if (r.cashier_name != null) p.println(`Cashier: ${r.cashier_name}`);
  p.println('2025-03-14 18:05');
  p.drawLine();
  for (const item of r.items) {
    p.bold(true);
    p.leftRight(`${item.quantity}x ${item.name}`, money(item.total));
    p.bold(false);
    if (item.quantity > 1) p.println(`  @ ${money(item.unit_price)} each`);
    for (const m of item.modifiers) p.println(`  + ${m}`);
    if (item.notes) p.println(`  * ${item.notes}`);
  }
  p.drawLine();
  p.leftRight('Subtotal', money(r.subtotal));
  if (r.discount_amount > 0) p.leftRight('Discount', `-${money(r.discount_amount)}`);
  if (r.tax_amount > 0) p.leftRight('Tax', money(r.tax_amount));
  if (r.tip_amount > 0) p.leftRight('Tip', money(r.tip_amount));
  p.bold(true);
  p.leftRight('TOTAL', money(r.total));
  p.bold(false);
  p.drawLine();
  p.leftRight(r.payment_method.toUpperCase(), money(r.amount_paid));
  if (r.change_due > 0) p.leftRight('Change', money(r.change_due));
  p.newLine();
  p.alignCenter();
  p.println(r.footer_message ?? 'Thank you for your visit!');
  p.newLine();
  if (r.open_drawer) p.openCashDrawer();
  p.cut();
  return p.getBuffer();
}

export function withReceiptPrinterEncoder(r) {
  const e = new ReceiptPrinterEncoder({ language: 'esc-pos', columns: 42 });
  e.initialize().align('center').bold(true).size(2, 2).line(r.business_name).size(1, 1).bold(false);
  if (r.business_address != null) e.line(r.business_address);
  if (r.business_phone != null) e.line(r.business_phone);
  e.newline().align('left');
  const pair = (left, right) => e.table([{ width: 42 - right.length, align: 'left' }, { width: right.length, align: 'right' }],
    [[left, right]]);
  if (r.order_type != null) pair(`Order #${r.order_number}`, r.order_type);
  else e.line(`Order #${r.order_number}`);
  if (r.table_number != null) e.line(`Table: ${r.table_number}`);
  if (r.cashier_name != null) e.line(`Cashier: ${r.cashier_name}`);
  e.line('2025-03-14 18:05').rule();
  for (const item of r.items) {
    e.bold(true);
    pair(`${item.quantity}x ${item.name}`, money(item.total));
    e.bold(false);
    if (item.quantity > 1) e.line(`  @ ${money(item.unit_price)} each`);
    for (const m of item.modifiers) e.line(`  + ${m}`);
    if (item.notes) e.line(`  * ${item.notes}`);
  }
  e.rule();
  pair('Subtotal', money(r.subtotal));
  if (r.discount_amount > 0) pair('Discount', `-${money(r.discount_amount)}`);
  if (r.tax_amount > 0) pair('Tax', money(r.tax_amount));
  if (r.tip_amount > 0) pair('Tip', money(r.tip_amount));
  e.bold(true);
  pair('TOTAL', money(r.total));
  e.bold(false).rule();
  pair(r.payment_method.toUpperCase(), money(r.amount_paid));
  if (r.change_due > 0) pair('Change', money(r.change_due));
  e.newline().align('center').line(r.footer_message ?? 'Thank you for your visit!').newline();
  if (r.open_drawer) e.pulse();
  e.cut();
  return e.encode();
}
