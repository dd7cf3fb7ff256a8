import { requireAccount } from '../http/context.ts';
import { json } from '../http/reply.ts';
import type { RegisterRoutes } from './index.ts';

/** The signed-in account and its business. */
export const register: RegisterRoutes = (router) => {
  router.get('/business/me', (ctx) => {
    const account = requireAccount(ctx);
    const business = ctx.app.store.data.business;
    return json(200, {
      user_id: String(account.id),
      user: {
        id: account.id,
        email: account.email,
        name: account.name,
        role: account.role,
        addons: { feedback: false, about: false, contact: false, landing: false },
      },
      business,
      visits: [],
    });
  });
};
