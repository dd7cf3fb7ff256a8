import { bodyRecord, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { found, now, number, optionalId, queryId, requiredId } from '../sales/fields.ts';
import type { RegisterRoutes } from './index.ts';

/** Loyalty points: the programme's settings and each customer's balance. */
export const register: RegisterRoutes = (router, app) => {
  const data = () => app.store.data;
  const customer = (id: number | null) => found(data().customers.find((row) => row.id === id), 'customer');
  const points = (body: Record<string, unknown>) => {
    const value = number(body, 'points', { above: 0 });
    if (!Number.isInteger(value)) throw new HttpError(422, 'points must be a whole number');
    return value;
  };
  const move = (customerId: number, delta: number, kind: 'earn' | 'redeem', orderId: number | null) => {
    const ledger = data().loyaltyLedger;
    ledger.push({ id: ledger.length + 1, customer_id: customerId, points: delta, kind, order_id: orderId, created_at: now() });
  };

  router.get('/pos/loyalty/config', (ctx) => {
    requireAccount(ctx);
    return json(200, { config: data().loyaltyConfig, ...data().loyaltyConfig });
  });

  router.put('/pos/loyalty/config', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const config = data().loyaltyConfig;
    if (body.enabled !== undefined) {
      if (typeof body.enabled !== 'boolean') throw new HttpError(422, 'enabled must be true or false');
      config.enabled = body.enabled;
    }
    if (body.points_per_unit !== undefined) config.points_per_unit = number(body, 'points_per_unit', { min: 0 });
    if (body.point_value !== undefined) config.point_value = number(body, 'point_value', { min: 0 });
    return json(200, { config, ...config });
  });

  router.get('/pos/loyalty/balance', (ctx) => {
    requireAccount(ctx);
    const target = customer(queryId(ctx, 'customer_id'));
    return json(200, { customer_id: target.id, points: target.loyalty_points, balance: target.loyalty_points });
  });

  router.post('/pos/loyalty/earn', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const target = customer(requiredId(body, 'customer_id'));
    const earned = points(body);
    const orderId = optionalId(body.order_id);
    if (orderId !== null) found(data().orders.find((row) => row.id === orderId), 'order');
    target.loyalty_points += earned;
    move(target.id, earned, 'earn', orderId);
    return json(200, { customer_id: target.id, points: target.loyalty_points, earned });
  });

  router.post('/pos/loyalty/redeem', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const target = customer(requiredId(body, 'customer_id'));
    const spent = points(body);
    if (spent > target.loyalty_points) throw new HttpError(422, `The customer has only ${target.loyalty_points} points`);
    target.loyalty_points -= spent;
    move(target.id, -spent, 'redeem', optionalId(body.order_id));
    return json(200, { customer_id: target.id, points: target.loyalty_points, redeemed: spent, value: Math.round(spent * data().loyaltyConfig.point_value * 100) / 100 });
  });
};
