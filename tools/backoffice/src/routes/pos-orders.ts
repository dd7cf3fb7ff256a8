import { bodyRecord, positiveInt, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { audit, found, now, number, pathId, requiredId, round2, text } from '../sales/fields.ts';
import { createOrder, ORDER_STATUSES, price, SETTLED, setTableStatus, takeStock } from '../sales/orders.ts';
import type { Order, OrderStatus } from '../store/sales-types.ts';
import type { RegisterRoutes } from './index.ts';

const PAYMENT_METHODS = new Set(['card', 'cash', 'qr', 'other', 'gift_card', 'split']);

/** Checks a split by lines: every id a line of the order, each line on at most one ticket. */
function splitByLines(target: Order, lists: unknown[][]): number[][] {
  if (lists.length < 2) throw new HttpError(422, 'A split needs at least two tickets');
  const seen = new Set<number>();
  return lists.map((list, ticket) => {
    if (list.length === 0) throw new HttpError(422, `splits[${ticket}] holds no line`);
    return list.map((raw) => {
      const id = typeof raw === 'number' && Number.isInteger(raw) ? raw : Number.NaN;
      if (!target.items.some((item) => item.id === id)) throw new HttpError(422, `splits[${ticket}] names ${String(raw)}, not a line of this order`);
      if (seen.has(id)) throw new HttpError(422, `Line ${id} is on two tickets`);
      seen.add(id);
      return id;
    });
  });
}

/** Orders: creation with numbering, payment, void, refund, discounts, splits, hold and the kitchen. */
export const register: RegisterRoutes = (router, app) => {
  const data = () => app.store.data;
  const order = (id: number): Order => found(data().orders.find((row) => row.id === id), 'order');
  const open = (target: Order): Order => {
    if (SETTLED.includes(target.status)) throw new HttpError(409, `Order ${target.order_number} is already ${target.status}`);
    return target;
  };
  const reply = (target: Order, status = 200) => json(status, { order_id: target.id, ...target });

  router.get('/pos/orders', (ctx) => {
    requireAccount(ctx);
    const status = ctx.query.get('status');
    const search = (ctx.query.get('search') ?? '').trim().toLowerCase();
    const page = positiveInt(ctx.query.get('page')) ?? 1;
    const pageSize = Math.min(positiveInt(ctx.query.get('page_size')) ?? 25, 200);
    const matching = [...data().orders]
      .reverse()
      .filter((row) => !status || status === 'all' || row.status === status)
      .filter((row) => !search || [row.order_number, row.customer_name ?? '', row.notes].some((field) => field.toLowerCase().includes(search)));
    const slice = matching.slice((page - 1) * pageSize, page * pageSize);
    return json(200, { orders: slice, total: matching.length, total_count: matching.length, page, page_size: pageSize, has_more: page * pageSize < matching.length });
  });

  router.get('/pos/orders/held', (ctx) => {
    requireAccount(ctx);
    return json(200, { orders: data().orders.filter((row) => row.status === 'held').reverse() });
  });

  router.get('/pos/orders/:id', (ctx) => {
    requireAccount(ctx);
    return reply(order(pathId(ctx)));
  });

  router.post('/pos/orders', (ctx) => {
    const account = requireAccount(ctx);
    const created = createOrder(app, bodyRecord(ctx));
    audit(app, ctx, 'order.created', 'order', created.id);
    app.realtime.publish(`owner:${account.id}`, { type: 'pos:order:created', order_id: created.id, order_number: created.order_number });
    return reply(created, 201);
  });

  router.put('/pos/orders/:id/status', (ctx) => {
    requireAccount(ctx);
    const target = order(pathId(ctx));
    const status = text(bodyRecord(ctx).status) as OrderStatus;
    if (!ORDER_STATUSES.includes(status)) throw new HttpError(422, `status must be one of ${ORDER_STATUSES.join(', ')}`);
    // A paid order may be marked served or ready, or reopened (put back to pending) by a manager.
    if (target.status === 'refunded' || (target.status === 'paid' && status !== 'served' && status !== 'ready' && status !== 'pending')) {
      throw new HttpError(409, `Order ${target.order_number} is ${target.status}`);
    }
    target.status = status;
    target.updated_at = now();
    if (status === 'preparing') app.realtime.publish(`owner:${ctx.account?.id}`, { type: 'pos:order:preparing', order_id: target.id });
    return reply(target);
  });

  router.post('/pos/orders/:id/payment', (ctx) => {
    const account = requireAccount(ctx);
    const target = open(order(pathId(ctx)));
    const body = bodyRecord(ctx);
    const method = text(body.payment_method);
    if (!PAYMENT_METHODS.has(method)) throw new HttpError(422, 'payment_method must be card, cash or qr');
    const paid = round2(number(body, 'amount_paid', { min: 0 }));
    if (paid + 0.005 < target.total) throw new HttpError(422, `amount_paid ${paid.toFixed(2)} is less than the total ${target.total.toFixed(2)}`);
    const at = now();
    // Cash handed over beyond the total is change; any other tender beyond it is the tip.
    const over = round2(paid - target.total);
    if (method !== 'cash' && over > 0) {
      target.tip = round2(target.tip + over);
      price(app, target);
    }
    const change = method === 'cash' ? over : 0;
    target.payments.push({ id: target.payments.length + 1, method, amount: target.total, amount_paid: paid, change, created_at: at });
    target.payment_method = method;
    target.status = 'paid';
    target.updated_at = at;
    const receipts = data().receipts;
    receipts.push({ id: app.store.nextId(receipts), order_id: target.id, order_number: target.order_number, total: target.total, payment_method: method, emailed_to: [], created_at: at });
    takeStock(app, target, account.id);
    if (target.table_id !== null) setTableStatus(app, target.table_id, 'available');
    audit(app, ctx, 'order.paid', 'order', target.id);
    return json(200, { ...target, order_id: target.id, change, receipt_id: receipts[receipts.length - 1]?.id });
  });

  router.post('/pos/orders/:id/void', (ctx) => {
    requireAccount(ctx);
    const target = open(order(pathId(ctx)));
    target.status = 'voided';
    target.void_reason = text(bodyRecord(ctx).reason) || null;
    target.updated_at = now();
    if (target.table_id !== null) setTableStatus(app, target.table_id, 'available');
    audit(app, ctx, 'order.voided', 'order', target.id);
    return reply(target);
  });

  router.post('/pos/orders/:id/refund', (ctx) => {
    requireAccount(ctx);
    const target = order(pathId(ctx));
    if (target.status !== 'paid' && target.status !== 'refunded') throw new HttpError(409, 'Only a paid order can be refunded');
    const body = bodyRecord(ctx);
    const left = round2(target.total - target.refunded_amount);
    const amount = round2(number(body, 'amount', { above: 0, fallback: left }));
    if (amount > left + 0.005) throw new HttpError(422, `amount is more than the ${left.toFixed(2)} left to refund`);
    target.refunded_amount = round2(target.refunded_amount + amount);
    target.refund_reason = text(body.reason) || null;
    target.status = 'refunded';
    target.updated_at = now();
    audit(app, ctx, 'order.refunded', 'order', target.id);
    return json(200, { ...target, order_id: target.id, refund_amount: amount });
  });

  router.post('/pos/orders/:id/discount', (ctx) => {
    requireAccount(ctx);
    const target = open(order(pathId(ctx)));
    const body = bodyRecord(ctx);
    // The terminal calls an amount off "flat"; older clients said "fixed".
    const given = text(body.discount_type);
    const type = given === 'flat' ? 'fixed' : given;
    if (type !== 'percent' && type !== 'fixed') throw new HttpError(422, 'discount_type must be percent or flat');
    const value = number(body, 'discount_value', { min: 0 });
    if (type === 'percent' && value > 100) throw new HttpError(422, 'A percentage discount is at most 100');
    target.discount_type = type;
    target.discount_value = value;
    price(app, target);
    audit(app, ctx, 'order.discounted', 'order', target.id);
    return reply(target);
  });

  router.post('/pos/orders/:id/split', (ctx) => {
    requireAccount(ctx);
    const target = open(order(pathId(ctx)));
    const body = bodyRecord(ctx);
    const given = Array.isArray(body.splits) ? body.splits : [];
    let amounts: number[];
    let itemIds: number[][] | null = null;
    if (given.length > 0 && given.every(Array.isArray)) {
      // Splits by line: each list holds the ids of the order's lines on that ticket.
      itemIds = splitByLines(target, given as unknown[][]);
      const factor = target.subtotal > 0 ? target.total / target.subtotal : 0;
      amounts = itemIds.map((ids) => round2(target.items.filter((item) => ids.includes(item.id)).reduce((sum, item) => sum + item.total, 0) * factor));
    } else if (given.length > 0) {
      amounts = given.map((entry) => {
        const record = entry !== null && typeof entry === 'object' ? (entry as Record<string, unknown>) : { amount: entry };
        return round2(number(record, `amount`, { min: 0 }));
      });
      const sum = round2(amounts.reduce((total, amount) => total + amount, 0));
      if (Math.abs(sum - target.total) > 0.01) throw new HttpError(422, `The splits add up to ${sum.toFixed(2)}, not ${target.total.toFixed(2)}`);
    } else {
      const parts = number(body, 'parts', { min: 2 });
      if (!Number.isInteger(parts) || parts > 20) throw new HttpError(422, 'parts must be a whole number from 2 to 20');
      const share = Math.floor((target.total * 100) / parts) / 100;
      amounts = Array.from({ length: parts }, (_, index) => (index === parts - 1 ? round2(target.total - share * (parts - 1)) : share));
    }
    target.splits = amounts.map((amount, index) => ({ part: index + 1, amount, ...(itemIds ? { item_ids: itemIds[index] } : {}) }));
    target.updated_at = now();
    return json(200, { order_id: target.id, total: target.total, splits: target.splits });
  });

  router.post('/pos/orders/:id/hold', (ctx) => {
    requireAccount(ctx);
    const target = open(order(pathId(ctx)));
    target.status = 'held';
    const note = text(bodyRecord(ctx).note);
    if (note) target.notes = note;
    target.updated_at = now();
    return reply(target);
  });

  router.post('/pos/orders/:id/send-to-kitchen', (ctx) => {
    const account = requireAccount(ctx);
    const target = open(order(pathId(ctx)));
    target.status = 'sent';
    for (const item of target.items) item.kds_status = 'pending';
    target.updated_at = now();
    app.realtime.publish(`owner:${account.id}`, { type: 'pos:order:created', order_id: target.id, order_number: target.order_number });
    return reply(target);
  });

  router.post('/pos/orders/:id/transfer-table', (ctx) => {
    requireAccount(ctx);
    const target = open(order(pathId(ctx)));
    const tableId = requiredId(bodyRecord(ctx), 'new_table_id');
    found(data().tables.find((table) => table.id === tableId), 'table');
    if (target.table_id !== null) setTableStatus(app, target.table_id, 'available');
    target.table_id = tableId;
    setTableStatus(app, tableId, 'occupied');
    target.updated_at = now();
    return reply(target);
  });

  router.delete('/pos/orders/:id/items/:itemId', (ctx) => {
    requireAccount(ctx);
    const target = open(order(pathId(ctx)));
    const itemId = pathId(ctx, 'itemId');
    const at = target.items.findIndex((item) => item.id === itemId);
    if (at < 0) throw new HttpError(404, 'No such item on this order');
    target.items.splice(at, 1);
    price(app, target);
    audit(app, ctx, 'order.item_voided', 'order', target.id);
    return reply(target);
  });
};
