import { bodyRecord, positiveInt, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { audit, found, number, requiredId, requiredText, text } from '../sales/fields.ts';
import { POS_ROLES, type Account, type PosRole, type PosUser } from '../store/types.ts';
import type { RegisterRoutes } from './index.ts';

const PIN = /^[0-9]{4}$/;
const manages = (account: Account) => account.role === 'owner' || account.role === 'admin';

/** Staff as an owner manages them (never with their PINs), and which accounts work at which location. */
export const register: RegisterRoutes = (router, app) => {
  const data = () => app.store.data;
  const staff = (id: number | null) => found(data().posUsers.find((user) => user.user_id === id || user.pos_user_id === id), 'employee');
  const view = ({ pin, ...user }: PosUser) => ({ ...user, id: user.user_id, role: user.pos_role, has_pin: pin !== null });
  const manager = (ctx: Parameters<Parameters<typeof router.get>[1]>[0]) => {
    if (!manages(requireAccount(ctx))) throw new HttpError(403, 'Only the owner or an admin can manage staff');
  };
  const pinOf = (body: Record<string, unknown>) => {
    if (body.pin === undefined) return undefined;
    if (typeof body.pin !== 'string' || !PIN.test(body.pin)) throw new HttpError(422, 'A PIN is four digits');
    return body.pin;
  };
  const flag = (body: Record<string, unknown>, name: string) => {
    if (body[name] !== undefined && typeof body[name] !== 'boolean') throw new HttpError(422, `${name} must be true or false`);
    return body[name] as boolean | undefined;
  };
  const role = (value: unknown): PosRole => {
    const word = text(value) || 'cashier';
    if (!POS_ROLES.includes(word as PosRole)) throw new HttpError(422, `role must be one of ${POS_ROLES.join(', ')}`);
    return word as PosRole;
  };

  router.get('/pos/users', (ctx) => {
    requireAccount(ctx);
    const locationId = positiveInt(ctx.query.get('location_id'));
    const users = data().posUsers.filter((user) => locationId === null || user.location_ids.includes(locationId));
    return json(200, { users: users.map(view) });
  });

  router.post('/pos/users', (ctx) => {
    manager(ctx);
    const body = bodyRecord(ctx);
    const locationId = positiveInt(body.location_id) ?? data().locations[0]?.id ?? 1;
    if (!data().locations.some((location) => location.id === locationId)) throw new HttpError(404, 'No such location');
    const userId = app.store.nextId(data().posUsers, 'user_id');
    const position = role(body.role);
    const user: PosUser = {
      user_id: userId,
      pos_user_id: userId + 1000,
      location_ids: [locationId],
      name: requiredText(body, 'name'),
      email: text(body.email),
      pos_role: position,
      is_manager: position === 'manager',
      pin: pinOf(body) ?? null,
      is_active: true,
      can_void: flag(body, 'can_void') ?? position === 'manager',
      can_refund: flag(body, 'can_refund') ?? position === 'manager',
      can_open_drawer: flag(body, 'can_open_drawer') ?? true,
      can_apply_discount: flag(body, 'can_apply_discount') ?? true,
      max_discount_pct: number(body, 'max_discount_pct', { min: 0, fallback: position === 'manager' ? 100 : 10 }),
    };
    data().posUsers.push(user);
    audit(app, ctx, 'user.created', 'user', user.user_id);
    return json(201, { user: view(user), ...view(user) });
  });

  router.patch('/pos/users/update', (ctx) => {
    manager(ctx);
    const body = bodyRecord(ctx);
    const user = staff(requiredId(body, 'id'));
    if (text(body.name) !== '') user.name = text(body.name);
    if (body.role !== undefined) {
      user.pos_role = role(body.role);
      user.is_manager = user.pos_role === 'manager';
    }
    for (const name of ['is_active', 'can_void', 'can_refund', 'can_open_drawer', 'can_apply_discount'] as const) {
      const value = flag(body, name);
      if (value !== undefined) user[name] = value;
    }
    if (body.max_discount_pct !== undefined) {
      const pct = number(body, 'max_discount_pct', { min: 0 });
      if (pct > 100) throw new HttpError(422, 'max_discount_pct must be at most 100');
      user.max_discount_pct = pct;
    }
    const pin = pinOf(body);
    if (pin !== undefined) user.pin = pin;
    audit(app, ctx, 'user.updated', 'user', user.user_id);
    return json(200, { user: view(user) });
  });

  router.patch('/pos/users/deactivate', (ctx) => {
    manager(ctx);
    const user = staff(requiredId(bodyRecord(ctx), 'id'));
    user.is_active = false;
    audit(app, ctx, 'user.deactivated', 'user', user.user_id);
    return json(200, { user: view(user) });
  });

  router.post('/pos/access/assign', (ctx) => {
    manager(ctx);
    const body = bodyRecord(ctx);
    const userId = requiredId(body, 'user_id');
    const locationId = requiredId(body, 'location_id');
    found(data().accounts.find((account) => account.id === userId), 'account');
    found(data().locations.find((location) => location.id === locationId), 'location');
    const members = data().locationMembers;
    let member = members.find((row) => row.user_id === userId && row.location_id === locationId);
    if (!member) {
      member = { id: members.length === 0 ? 1 : Math.max(...members.map((row) => row.id)) + 1, user_id: userId, location_id: locationId,
        can_manage_pos_users: false, can_manage_terminals: false, can_view_reports: false };
      members.push(member);
    }
    member.can_manage_pos_users = body.can_manage_pos_users === true;
    member.can_manage_terminals = body.can_manage_terminals === true;
    member.can_view_reports = body.can_view_reports === true;
    return json(200, { member });
  });

  router.post('/pos/access/remove', (ctx) => {
    manager(ctx);
    const id = requiredId(bodyRecord(ctx), 'id');
    const members = data().locationMembers;
    const member = found(members.find((row) => row.id === id), 'location member');
    members.splice(members.indexOf(member), 1);
    return json(200, { ok: true, id });
  });
};
