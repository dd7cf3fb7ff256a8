import { bodyRecord, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { now, pathId, text } from '../sales/fields.ts';
import type { KdsStatus, Order } from '../store/sales-types.ts';
import type { RegisterRoutes } from './index.ts';

const ITEM_STATUSES: readonly KdsStatus[] = ['pending', 'preparing', 'ready', 'served'];
/** Orders the kitchen works on: sent to it, or paid with lines not yet served. */
const IN_KITCHEN = new Set(['sent', 'preparing', 'confirmed', 'ready', 'paid']);

function ticket(order: Order, station: string | null) {
  const items = order.items.filter((item) => item.kds_status !== 'served' && (!station || item.station === station));
  return items.length === 0
    ? null
    : {
        id: order.id,
        order_id: order.id,
        order_number: order.order_number,
        order_type: order.type,
        table_id: order.table_id,
        status: order.status,
        created_at: order.created_at,
        items: items.map((item) => ({ id: item.id, name: item.name, quantity: item.quantity, notes: item.notes, station: item.station, status: item.kds_status })),
      };
}

/** The kitchen display's tickets and their line states. */
export const register: RegisterRoutes = (router, app) => {
  router.get('/pos/kds/orders', (ctx) => {
    requireAccount(ctx);
    const wanted = ctx.query.get('station');
    const station = wanted && wanted !== 'all' ? wanted : null;
    const tickets = app.store.data.orders.filter((order) => IN_KITCHEN.has(order.status)).map((order) => ticket(order, station)).filter((t) => t !== null);
    return json(200, { orders: tickets });
  });

  router.put('/pos/kds/items/:itemId', (ctx) => {
    const account = requireAccount(ctx);
    const itemId = pathId(ctx, 'itemId');
    const order = app.store.data.orders.find((row) => row.items.some((item) => item.id === itemId));
    const item = order?.items.find((row) => row.id === itemId);
    if (!order || !item) throw new HttpError(404, 'No such kitchen item');
    const status = text(bodyRecord(ctx).status) as KdsStatus;
    if (!ITEM_STATUSES.includes(status)) throw new HttpError(422, `status must be one of ${ITEM_STATUSES.join(', ')}`);
    item.kds_status = status;
    if (order.status === 'sent' && status === 'preparing') order.status = 'preparing';
    if (order.status !== 'paid' && order.items.every((row) => row.kds_status === 'ready' || row.kds_status === 'served')) order.status = 'ready';
    order.updated_at = now();
    app.realtime.publish(`owner:${account.id}`, { type: 'pos:kds:item:updated', order_id: order.id, item_id: item.id, status });
    return json(200, { id: item.id, order_id: order.id, status });
  });
};
