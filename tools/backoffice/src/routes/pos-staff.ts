import { bodyRecord, positiveInt, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import type { PosUser } from '../store/types.ts';
import type { RegisterRoutes } from './index.ts';

const PIN = /^[0-9]{4}$/;

function employeeRecord(user: PosUser, locationId: number) {
  return {
    user_id: user.user_id,
    pos_user_id: user.pos_user_id,
    location_id: locationId,
    display_name: user.name,
    name: user.name,
    role: user.pos_role,
    can_void: user.can_void,
    can_refund: user.can_refund,
    can_open_drawer: user.can_open_drawer,
    can_apply_discount: user.can_apply_discount,
    max_discount_pct: user.max_discount_pct,
  };
}

/** The staff of a location and their PIN sign-in. */
export const register: RegisterRoutes = (router, app) => {
  const staffAt = (locationId: number | null) => {
    if (locationId === null || !app.store.data.locations.some((l) => l.id === locationId)) throw new HttpError(404, 'No such location');
    return app.store.data.posUsers.filter((u) => u.is_active && u.location_ids.includes(locationId));
  };

  router.get('/pos/access/location-roster', (ctx) => {
    requireAccount(ctx);
    const roster = staffAt(positiveInt(ctx.query.get('location_id'))).map((u) => ({
      user_id: u.user_id, name: u.name, has_pin: u.pin !== null, is_manager: u.is_manager, pos_role: u.pos_role,
    }));
    return json(200, { roster });
  });

  router.post('/pos/users/verify-pin', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const locationId = positiveInt(body.location_id);
    const user = staffAt(locationId).find((u) => u.user_id === positiveInt(body.user_id));
    // One answer for an unknown user, a missing PIN and a wrong one: nothing to probe.
    if (!user || user.pin === null || typeof body.pin !== 'string' || body.pin !== user.pin) {
      throw new HttpError(403, 'Incorrect PIN');
    }
    return json(200, employeeRecord(user, locationId as number));
  });

  router.post('/pos/users/set-pin', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const user = staffAt(positiveInt(body.location_id)).find((u) => u.user_id === positiveInt(body.user_id));
    if (!user) throw new HttpError(404, 'No such employee at this location');
    if (typeof body.pin !== 'string' || !PIN.test(body.pin)) throw new HttpError(422, 'A PIN is four digits');
    // A PIN is set once from the terminal; changing it is the manager's business.
    if (user.pin !== null) throw new HttpError(409, 'This employee already has a PIN');
    user.pin = body.pin;
    return json(200, { ok: true, user_id: user.user_id });
  });
};
