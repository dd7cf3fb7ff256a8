import { bodyRecord, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { audit, found, now, number, optionalId, requiredText, round2 } from '../sales/fields.ts';
import type { GiftCard } from '../store/types.ts';
import type { RegisterRoutes } from './index.ts';

/** Gift cards with their balances. */
export const register: RegisterRoutes = (router, app) => {
  const cards = () => app.store.data.giftCards;
  const card = (code: string | undefined) => found(cards().find((row) => row.code === code), 'gift card');

  router.get('/pos/gift-cards', (ctx) => {
    requireAccount(ctx);
    return json(200, { gift_cards: cards() });
  });

  router.get('/pos/gift-cards/:code', (ctx) => {
    requireAccount(ctx);
    return json(200, card(ctx.params.code));
  });

  router.post('/pos/gift-cards', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const code = requiredText(body, 'code');
    if (cards().some((row) => row.code.toLowerCase() === code.toLowerCase())) throw new HttpError(409, `Gift card ${code} already exists`);
    const amount = round2(number(body, body.initial_amount !== undefined ? 'initial_amount' : 'amount', { above: 0 }));
    const created: GiftCard = {
      id: app.store.nextId(cards()),
      code,
      balance: amount,
      initial_balance: amount,
      currency: app.store.data.business.currency,
      is_active: true,
      customer_id: optionalId(body.customer_id),
      created_at: now(),
    };
    cards().push(created);
    audit(app, ctx, 'gift_card.created', 'gift_card', created.id);
    return json(201, created);
  });

  router.post('/pos/gift-cards/:code/redeem', (ctx) => {
    requireAccount(ctx);
    const target = card(ctx.params.code);
    const amount = round2(number(bodyRecord(ctx), 'amount', { above: 0 }));
    if (!target.is_active) throw new HttpError(422, `Gift card ${target.code} is not active`);
    if (amount > target.balance + 0.005) throw new HttpError(422, `Gift card ${target.code} holds only ${target.balance.toFixed(2)}`);
    target.balance = round2(target.balance - amount);
    audit(app, ctx, 'gift_card.redeemed', 'gift_card', target.id);
    return json(200, { ...target, redeemed: amount });
  });
};
