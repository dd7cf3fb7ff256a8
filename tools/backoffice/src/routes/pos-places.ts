import { bodyRecord, positiveInt, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { audit, found, number, pathId, requiredText, text } from '../sales/fields.ts';
import type { Floor } from '../store/sales-types.ts';
import type { RegisterRoutes } from './index.ts';

const PROFILES = new Set(['retail', 'restaurant', 'quick_service']);

/** The terminal settings, edits of locations and terminals, and the floors of a location. */
export const register: RegisterRoutes = (router, app) => {
  const data = () => app.store.data;

  router.get('/pos/settings', (ctx) => {
    requireAccount(ctx);
    return json(200, { settings: data().settings });
  });

  router.put('/pos/settings', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const settings = data().settings;
    if (body.business_profile !== undefined) {
      if (!PROFILES.has(text(body.business_profile))) throw new HttpError(422, 'business_profile must be retail, restaurant or quick_service');
      settings.business_profile = text(body.business_profile) as typeof settings.business_profile;
    }
    if (body.features !== undefined) {
      if (body.features === null || typeof body.features !== 'object' || Array.isArray(body.features)) throw new HttpError(422, 'features must be an object');
      for (const [name, on] of Object.entries(body.features)) {
        if (typeof on !== 'boolean') throw new HttpError(422, `features.${name} must be true or false`);
        settings.features[name] = on;
      }
    }
    for (const [name, value] of Object.entries(body)) if (name !== 'business_profile' && name !== 'features') settings[name] = value;
    audit(app, ctx, 'settings.updated', 'settings', null);
    return json(200, { settings });
  });

  router.put('/pos/locations/:id', (ctx) => {
    requireAccount(ctx);
    const location = found(data().locations.find((row) => row.id === pathId(ctx)), 'location');
    const body = bodyRecord(ctx);
    for (const name of ['name', 'address', 'phone'] as const) if (body[name] !== undefined) location[name] = text(body[name]);
    if (location.name === '') throw new HttpError(422, 'A location needs a name');
    if (typeof body.is_active === 'boolean') location.is_active = body.is_active;
    return json(200, { location_id: location.id, ...location });
  });

  router.put('/pos/terminals/:id', (ctx) => {
    requireAccount(ctx);
    const terminal = found(data().terminals.find((row) => row.id === pathId(ctx)), 'terminal');
    const body = bodyRecord(ctx);
    if (body.name !== undefined) {
      if (text(body.name) === '') throw new HttpError(422, 'A terminal needs a name');
      terminal.name = text(body.name);
    }
    if (body.branch_id !== undefined) {
      const branchId = positiveInt(body.branch_id);
      if (branchId === null || !data().locations.some((row) => row.id === branchId)) throw new HttpError(422, 'branch_id must be a location id');
      terminal.branch_id = branchId;
    }
    if (typeof body.is_active === 'boolean') terminal.is_active = body.is_active;
    return json(200, { id: terminal.id, terminal });
  });

  router.get('/pos/floors', (ctx) => {
    requireAccount(ctx);
    const branchId = positiveInt(ctx.query.get('branch_id'));
    return json(200, { floors: data().floors.filter((floor) => branchId === null || floor.branch_id === branchId) });
  });

  router.post('/pos/floors', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const branchId = positiveInt(body.branch_id ?? body.location_id);
    if (branchId !== null && !data().locations.some((row) => row.id === branchId)) throw new HttpError(422, 'branch_id must be a location id');
    const floor: Floor = {
      id: app.store.nextId(data().floors),
      branch_id: branchId,
      name: requiredText(body, 'name'),
      sort_order: number(body, 'sort_order', { min: 0, fallback: data().floors.length }),
    };
    data().floors.push(floor);
    audit(app, ctx, 'floor.created', 'floor', floor.id);
    return json(201, { floor, ...floor });
  });

  router.put('/pos/floors/:id', (ctx) => {
    requireAccount(ctx);
    const floor = found(data().floors.find((row) => row.id === pathId(ctx)), 'floor');
    const body = bodyRecord(ctx);
    if (body.name !== undefined) floor.name = requiredText(body, 'name');
    if (body.sort_order !== undefined) floor.sort_order = number(body, 'sort_order', { min: 0 });
    return json(200, { floor, ...floor });
  });

  router.delete('/pos/floors/:id', (ctx) => {
    requireAccount(ctx);
    const floor = found(data().floors.find((row) => row.id === pathId(ctx)), 'floor');
    data().floors.splice(data().floors.indexOf(floor), 1);
    return json(200, { ok: true, id: floor.id });
  });
};
