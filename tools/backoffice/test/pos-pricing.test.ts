// The hand-worked table of sales the terminal's tests use, sent as the terminal sends them: the
// stand-in prices each order, books its payment and sums its day to the same cents.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import path from 'node:path';
import { describe, it } from 'node:test';
import { fileURLToPath } from 'node:url';
import { call, ownerSuite } from './helpers.ts';

interface TableLine {
  name: string; unitPrice: number; quantity: number; taxRate?: number; discountPct?: number; discountAmount?: number;
  modifiers?: Array<{ id: number; name: string; priceDelta: number }>;
}
interface TableSale {
  name: string; terminalTaxRate: number; lines: TableLine[]; orderDiscount?: { type: string; value: number };
  method: string; expected: { subtotal: number; discount: number; tax: number; tip: number; total: number };
}

const here = path.dirname(fileURLToPath(import.meta.url));
const table = JSON.parse(fs.readFileSync(path.join(here, '..', '..', '..', 'web', 'src', 'test', 'salesTable.json'), 'utf8')) as { sales: TableSale[] };

const suite = ownerSuite();
const send = (method: string, url: string, body?: unknown) =>
  call(suite.bo, url, { method, headers: { 'content-type': 'application/json', ...suite.auth }, ...(body === undefined ? {} : { body: JSON.stringify(body) }) });

/** A line as the terminal's order body carries it: with its own rate, else the terminal-wide one. */
const itemOf = (line: TableLine, terminalTaxRate: number) => ({
  name: line.name, quantity: line.quantity, unit_price: line.unitPrice, discount_pct: line.discountPct ?? 0,
  tax_rate: line.taxRate ?? Math.round(terminalTaxRate * 1e6) / 1e4, notes: '',
  ...(line.discountAmount ? { discount_amount: line.discountAmount } : {}),
  ...(line.modifiers ? { modifiers: line.modifiers.map((m) => ({ id: m.id, name: m.name, price_delta: m.priceDelta })) } : {}),
});

async function ringUp(sale: TableSale) {
  // A location taxed at 5 %, which no sale's terminal uses: every line is booked at the rate it carries.
  const location = (await send('POST', '/pos/locations', { name: sale.name, tax_rate: 5 })).body;
  const items = sale.lines.map((line) => itemOf(line, sale.terminalTaxRate));
  const created = await send('POST', '/pos/orders', { location_id: location.id, type: 'takeaway', payment_method: sale.method, notes: '', items });
  assert.equal(created.status, 201, JSON.stringify(created.body));
  let order = created.body;
  if (sale.orderDiscount) {
    const type = sale.orderDiscount.type === 'percentage' ? 'percent' : 'flat';
    order = (await send('POST', `/pos/orders/${order.id}/discount`, { discount_type: type, discount_value: sale.orderDiscount.value })).body;
  }
  return order;
}

describe('pricing the table of sales', () => {
  for (const sale of table.sales) {
    it(sale.name, async () => {
      const { subtotal, discount, tax, tip, total } = sale.expected;
      const order = await ringUp(sale);
      assert.deepEqual([order.subtotal, order.discount, order.tax, order.total], [subtotal, discount, tax, Math.round((total - tip) * 100) / 100]);
      // The terminal charges its Total; on a card the part above the order's total is the tip.
      const paid = (await send('POST', `/pos/orders/${order.id}/payment`, { payment_method: sale.method, amount_paid: total })).body;
      assert.deepEqual([paid.status, paid.tip, paid.total, paid.change], ['paid', tip, total, 0]);
      assert.deepEqual(paid.payments.map((p: { amount: number; change: number }) => [p.amount, p.change]), [[total, 0]]);
    });
  }

  it('sums the day from the same figures', async () => {
    for (const sale of table.sales) {
      const order = await ringUp(sale);
      await send('POST', `/pos/orders/${order.id}/payment`, { payment_method: sale.method, amount_paid: sale.expected.total });
    }
    const day = (await send('GET', '/pos/day-summary')).body;
    // The table's figures added by hand.
    assert.deepEqual(
      [day.order_count, day.subtotal, day.discounts, day.tax, day.tips, day.gross_sales],
      [13, 177.54, 6.89, 16.56, 4.34, 191.55],
    );
    assert.deepEqual(day.payments_by_method, { card: 135.58, cash: 55.97 });
  });

  it('prices a line sent without a rate at its location\'s rate, as a back office does', async () => {
    const location = (await send('POST', '/pos/locations', { name: 'At 12.5 percent', tax_rate: 12.5 })).body;
    const lunch = { name: 'Lunch Combo', quantity: 1, unit_price: 12, discount_pct: 0, tax_rate: 0, notes: '' };
    const order = (await send('POST', '/pos/orders', { location_id: location.id, type: 'takeaway', notes: '', items: [lunch] })).body;
    assert.deepEqual([order.subtotal, order.tax, order.total], [12, 1.5, 13.5]);
  });

  it('books cash handed over beyond the total as change, never as a tip', async () => {
    const order = await ringUp(table.sales[1] as TableSale);
    const paid = (await send('POST', `/pos/orders/${order.id}/payment`, { payment_method: 'cash', amount_paid: 20 })).body;
    assert.deepEqual([paid.tip, paid.total, paid.change], [0, 12.15, 7.85]);
  });
});
