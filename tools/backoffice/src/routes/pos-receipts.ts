import { bodyRecord, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { found, pathId, round2, text } from '../sales/fields.ts';
import type { RegisterRoutes } from './index.ts';

const EMAIL = /^[^\s@]+@[^\s@]+\.[^\s@]+$/;
const DATE = /^\d{4}-\d{2}-\d{2}$/;

/** Receipts of paid orders, e-mailing them, and the totals of one day. */
export const register: RegisterRoutes = (router, app) => {
  const data = () => app.store.data;

  router.get('/pos/receipts', (ctx) => {
    requireAccount(ctx);
    const receipts = [...data().receipts].reverse().map((receipt) => {
      const order = data().orders.find((row) => row.id === receipt.order_id);
      // Lines carry the terminal's receipt names (qty, price) beside the order's own.
      const items = (order?.items ?? []).map((item) => ({ ...item, qty: item.quantity, price: item.unit_price }));
      return {
        ...receipt, paid_at: receipt.created_at, customer_name: order?.customer_name ?? null, items,
        subtotal: order?.subtotal, tax: order?.tax, tip: order?.tip, discount: order?.discount,
      };
    });
    return json(200, { receipts });
  });

  router.post('/pos/receipts/:id/email', (ctx) => {
    requireAccount(ctx);
    const receipt = found(data().receipts.find((row) => row.id === pathId(ctx)), 'receipt');
    const email = text(bodyRecord(ctx).email);
    if (!EMAIL.test(email)) throw new HttpError(422, 'email is not an e-mail address');
    receipt.emailed_to.push(email);
    return json(200, { ok: true, receipt_id: receipt.id, email });
  });

  router.get('/pos/day-summary', (ctx) => {
    requireAccount(ctx);
    const date = ctx.query.get('date') ?? new Date().toISOString().slice(0, 10);
    if (!DATE.test(date)) throw new HttpError(422, 'date must be YYYY-MM-DD');
    const orders = data().orders.filter((row) => row.created_at.startsWith(date));
    const settled = orders.filter((row) => row.status === 'paid' || row.status === 'refunded');
    const sum = (values: number[]) => round2(values.reduce((total, value) => total + value, 0));
    const byMethod: Record<string, number> = {};
    for (const order of settled) for (const payment of order.payments) byMethod[payment.method] = round2((byMethod[payment.method] ?? 0) + payment.amount);
    const movements = data().cashMovements.filter((row) => row.created_at.startsWith(date));
    const refunds = sum(settled.map((row) => row.refunded_amount));
    const gross = sum(settled.map((row) => row.total));
    return json(200, {
      date,
      order_count: settled.length,
      gross_sales: gross,
      subtotal: sum(settled.map((row) => row.subtotal)),
      tax: sum(settled.map((row) => row.tax)),
      tips: sum(settled.map((row) => row.tip)),
      discounts: sum(settled.map((row) => row.discount)),
      refunds,
      net_sales: round2(gross - refunds),
      voided_count: orders.filter((row) => row.status === 'voided').length,
      // The names the terminal's day summary reads; its float and expected cash stay its own.
      tax_collected: sum(settled.map((row) => row.tax)),
      voids: sum(orders.filter((row) => row.status === 'voided').map((row) => row.total)),
      average_ticket: settled.length === 0 ? 0 : round2(gross / settled.length),
      payments_by_method: byMethod,
      cash_drops: sum(movements.filter((row) => row.type === 'drop').map((row) => row.amount)),
      paid_out: sum(movements.filter((row) => row.type === 'paid_out').map((row) => row.amount)),
      paid_in: sum(movements.filter((row) => row.type === 'paid_in').map((row) => row.amount)),
    });
  });
};
