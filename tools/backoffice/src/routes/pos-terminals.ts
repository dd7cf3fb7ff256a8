import { bodyRecord, positiveInt, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { number } from '../sales/fields.ts';
import type { Account, Location } from '../store/types.ts';
import type { RegisterRoutes } from './index.ts';

const manages = (account: Account) => account.role === 'owner' || account.role === 'admin';

/** The locations an account works at: every location for an owner or admin, none for a plain member. */
function locationsOf(account: Account, all: Location[]): Location[] {
  return manages(account) ? all : [];
}

function text(value: unknown): string {
  return typeof value === 'string' ? value.trim() : '';
}

/** Locations, the terminals registered at them, and the terminals' heartbeat. */
export const register: RegisterRoutes = (router, app) => {
  const data = () => app.store.data;

  router.get('/pos/access/my-locations', (ctx) => json(200, { locations: locationsOf(requireAccount(ctx), data().locations) }));
  router.get('/pos/locations', (ctx) => json(200, { locations: locationsOf(requireAccount(ctx), data().locations) }));

  router.post('/pos/locations', (ctx) => {
    if (!manages(requireAccount(ctx))) throw new HttpError(403, 'Only the owner or an admin can add a location');
    const body = bodyRecord(ctx);
    const name = text(body.name);
    if (name === '') throw new HttpError(422, 'A location needs a name');
    const location: Location = {
      id: app.store.nextId(data().locations),
      name,
      address: text(body.address),
      phone: text(body.phone),
      tax_rate: number(body, 'tax_rate', { min: 0, fallback: data().locations[0]?.tax_rate ?? 0 }),
      is_active: body.is_active !== false,
    };
    data().locations.push(location);
    return json(201, { location_id: location.id, ...location });
  });

  router.get('/pos/terminals', (ctx) => {
    const mine = new Set(locationsOf(requireAccount(ctx), data().locations).map((l) => l.id));
    return json(200, { terminals: data().terminals.filter((t) => mine.has(t.branch_id)) });
  });

  router.post('/pos/terminals', (ctx) => {
    const account = requireAccount(ctx);
    const body = bodyRecord(ctx);
    const name = text(body.name);
    const branchId = positiveInt(body.branch_id);
    if (name === '') throw new HttpError(422, 'A terminal needs a name');
    if (branchId === null) throw new HttpError(422, 'branch_id must be a location id');
    if (!locationsOf(account, data().locations).some((l) => l.id === branchId)) throw new HttpError(404, 'No such location');
    const terminal = {
      id: app.store.nextId(data().terminals),
      branch_id: branchId,
      name,
      type: 'pos',
      is_active: typeof body.is_active === 'boolean' ? body.is_active : true,
      last_heartbeat_at: null,
    };
    data().terminals.push(terminal);
    return json(201, { id: terminal.id, terminal });
  });

  router.post('/pos/terminals/heartbeat', (ctx) => {
    requireAccount(ctx);
    const terminalId = positiveInt(bodyRecord(ctx).terminal_id);
    const terminal = data().terminals.find((t) => t.id === terminalId);
    if (!terminal) throw new HttpError(404, 'No such terminal');
    terminal.last_heartbeat_at = new Date().toISOString();
    return json(200, { ok: true, terminal_id: terminal.id, last_heartbeat_at: terminal.last_heartbeat_at });
  });
};
