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

/** A line as the terminal's order body carries it; a line without a rate of its own says 0. */
const itemOf = (line: TableLine) => ({
  name: line.name, quantity: line.quantity, unit_price: line.unitPrice, discount_pct: line.discountPct ?? 0, tax_rate: line.taxRate ?? 0, notes: '',
  ...(line.discountAmount ? { discount_amount: line.discountAmount } : {}),
  ...(line.modifiers ? { modifiers: line.modifiers.map((m) => ({ id: m.id, name: m.name, price_delta: m.priceDelta })) } : {}),
});

async function ringUp(sale: TableSale) {
  // A location whose tax settings are the terminal's rate.
  const location = (await send('POST', '/pos/locations', { name: sale.name, tax_rate: Math.round(sale.terminalTaxRate * 10000) / 100 })).body;
  const created = await send('POST', '/pos/orders', { location_id: location.id, type: 'takeaway', payment_method: sale.method, notes: '', items: sale.lines.map(itemOf) });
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
      [11, 151.14, 6.89, 13.87, 4.34, 162.46],
    );
    assert.deepEqual(day.payments_by_method, { card: 122.08, cash: 40.38 });
  });

  it('books cash handed over beyond the total as change, never as a tip', async () => {
    const order = await ringUp(table.sales[1] as TableSale);
    const paid = (await send('POST', `/pos/orders/${order.id}/payment`, { payment_method: 'cash', amount_paid: 20 })).body;
    assert.deepEqual([paid.tip, paid.total, paid.change], [0, 12.15, 7.85]);
  });
});
