import { bodyRecord, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import type { RegisterRoutes } from './index.ts';

/** A manager's PIN approving an action at the terminal. A wrong PIN is 403, never 401: that would sign the account out. */
export const register: RegisterRoutes = (router, app) => {
  router.post('/pos/manager/verify', (ctx) => {
    requireAccount(ctx);
    const pin = bodyRecord(ctx).pin;
    const manager = app.store.data.posUsers.find((user) => user.is_active && user.is_manager && user.pin !== null && user.pin === pin);
    if (typeof pin !== 'string' || !manager) throw new HttpError(403, 'Incorrect manager PIN');
    return json(200, { verified: true, user_id: manager.user_id, name: manager.name, role: manager.pos_role });
  });
};
