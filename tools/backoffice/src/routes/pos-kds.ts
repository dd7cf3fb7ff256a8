import { bodyRecord, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { now, pathId, text } from '../sales/fields.ts';
import type { KdsStatus, Order, OrderItem } from '../store/sales-types.ts';
import type { RegisterRoutes } from './index.ts';

const ITEM_STATUSES: readonly KdsStatus[] = ['pending', 'preparing', 'ready', 'served'];
/** The display's own words for the line states. */
const TICKET_WORDS: Readonly<Record<KdsStatus, string>> = { pending: 'new', preparing: 'cooking', ready: 'ready', served: 'served' };
const FROM_TICKET_WORD: Readonly<Record<string, KdsStatus>> = { new: 'pending', cooking: 'preparing' };
/**
 * Orders the kitchen works on: every order placed and not parked or closed unpaid, from the
 * moment it is created (paid or not), until each of its lines is served.
 */
const IN_KITCHEN = new Set(['pending', 'open', 'sent', 'preparing', 'confirmed', 'ready', 'served', 'paid']);

const stationName = (station: string) => station.charAt(0).toUpperCase() + station.slice(1);

/** The lines of an order for one station that are still open; the whole station moves together. */
function stationLines(order: Order, station: string) {
  return order.items.filter((item) => item.station === station && item.kds_status !== 'served');
}

/** One ticket per order and station: its id is the first line's, its state the least advanced line's. */
function tickets(order: Order, wanted: string | null) {
  const stations = [...new Set(order.items.map((item) => item.station))].filter((station) => !wanted || station === wanted);
  return stations.flatMap((station) => {
    const lines = stationLines(order, station);
    if (lines.length === 0) return [];
    const least = ITEM_STATUSES.find((status) => lines.some((item) => item.kds_status === status)) ?? 'pending';
    return [{
      id: lines[0]!.id,
      order_id: order.id,
      number: order.order_number,
      order_number: order.order_number,
      order_type: order.type,
      table_id: order.table_id,
      station: stationName(station),
      status: TICKET_WORDS[least],
      created_at: order.created_at,
      items: lines.map((item) => ({ id: item.id, name: item.name, qty: item.quantity, quantity: item.quantity, notes: item.notes || null, status: item.kds_status })),
    }];
  });
}

/** The kitchen display's tickets and their line states. */
export const register: RegisterRoutes = (router, app) => {
  router.get('/pos/kds/orders', (ctx) => {
    requireAccount(ctx);
    const wanted = ctx.query.get('station');
    const station = wanted && wanted !== 'all' ? wanted.toLowerCase() : null;
    const list = app.store.data.orders.filter((order) => IN_KITCHEN.has(order.status)).flatMap((order) => tickets(order, station));
    return json(200, { orders: list });
  });

  // The id is a line's (a ticket carries its first line's id); every open line of that order at the
  // same station takes the new state.
  router.put('/pos/kds/items/:itemId', (ctx) => {
    const account = requireAccount(ctx);
    const itemId = pathId(ctx, 'itemId');
    const order = app.store.data.orders.find((row) => row.items.some((item) => item.id === itemId));
    const item = order?.items.find((row) => row.id === itemId);
    if (!order || !item) throw new HttpError(404, 'No such kitchen item');
    const word = text(bodyRecord(ctx).status);
    const status = (FROM_TICKET_WORD[word] ?? word) as KdsStatus;
    if (!ITEM_STATUSES.includes(status)) throw new HttpError(422, `status must be one of ${ITEM_STATUSES.join(', ')}, new or cooking`);
    const moved: OrderItem[] = item.kds_status === 'served' ? [item] : stationLines(order, item.station);
    for (const line of moved) line.kds_status = status;
    if (order.status === 'sent' && status === 'preparing') order.status = 'preparing';
    if (order.status !== 'paid' && order.items.every((row) => row.kds_status === 'ready' || row.kds_status === 'served')) order.status = 'ready';
    order.updated_at = now();
    app.realtime.publish(`owner:${account.id}`, { type: 'pos:kds:item:updated', order_id: order.id, item_id: item.id, status });
    return json(200, { id: item.id, order_id: order.id, status });
  });
};
