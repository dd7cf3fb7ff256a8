import { bodyRecord, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { audit, found, number, pathId, requiredText, round2, text } from '../sales/fields.ts';
import { announceMenuChange } from '../sales/menuEvents.ts';
import { syncMenuStock } from '../sales/orders.ts';
import type { Combo, ModifierGroup } from '../store/types.ts';
import type { RegisterRoutes } from './index.ts';

function modifierOptions(raw: unknown, nextId: () => number): ModifierGroup['options'] {
  if (raw === undefined) return [];
  if (!Array.isArray(raw)) throw new HttpError(422, 'options must be a list');
  return raw.map((option, index) => {
    if (option === null || typeof option !== 'object') throw new HttpError(422, `options[${index}] must be an object`);
    const record = option as Record<string, unknown>;
    return { id: nextId(), name: requiredText(record, 'name'), price: round2(number(record, 'price', { min: 0, fallback: 0 })) };
  });
}

function comboItems(raw: unknown, menuIds: Set<number>): Combo['items'] {
  if (raw === undefined) return [];
  if (!Array.isArray(raw)) throw new HttpError(422, 'items must be a list');
  return raw.map((entry, index) => {
    const record = (entry !== null && typeof entry === 'object' ? entry : { menu_item_id: entry }) as Record<string, unknown>;
    const id = number(record, 'menu_item_id', { above: 0 });
    if (!menuIds.has(id)) throw new HttpError(422, `items[${index}].menu_item_id is not on the menu`);
    return { menu_item_id: id, quantity: number(record, 'quantity', { above: 0, fallback: 1 }) };
  });
}

/** Menu items, modifier groups and combos. */
export const register: RegisterRoutes = (router, app) => {
  const data = () => app.store.data;

  router.get('/pos/menu-items', (ctx) => {
    requireAccount(ctx);
    const category = ctx.query.get('category');
    const items = data().menuItems.filter((item) => !category || item.category === category);
    return json(200, { items, categories: data().categories });
  });

  router.put('/pos/menu-items/:id', (ctx) => {
    requireAccount(ctx);
    const item = found(data().menuItems.find((row) => row.id === pathId(ctx)), 'menu item');
    const body = bodyRecord(ctx);
    if (body.price !== undefined) item.price = round2(number(body, 'price', { min: 0 }));
    if (body.stock !== undefined) {
      // Weighed goods are counted in fractions, kept to three decimals as stock movements are.
      const stock = Math.round(number(body, 'stock', { min: 0 }) * 1000) / 1000;
      const row = data().inventory.find((entry) => entry.product_id === item.id && entry.branch_id === (data().locations[0]?.id ?? 1));
      if (row) row.quantity = stock;
      syncMenuStock(app, row?.branch_id ?? data().locations[0]?.id ?? 1, item.id, stock);
    }
    if (body.available !== undefined) {
      if (typeof body.available !== 'boolean') throw new HttpError(422, 'available must be true or false');
      item.available = body.available;
    }
    for (const name of ['name', 'description', 'category'] as const) if (text(body[name]) !== '') item[name] = text(body[name]);
    audit(app, ctx, 'menu_item.updated', 'menu_item', item.id);
    announceMenuChange(app, [item.id]);
    return json(200, { item });
  });

  const nextOptionId = () => 1 + Math.max(0, ...data().modifierGroups.flatMap((group) => group.options.map((option) => option.id)));

  router.get('/pos/modifiers', (ctx) => {
    requireAccount(ctx);
    // Each group also in the terminal's words: its bounds and its options with their price changes.
    const groups = data().modifierGroups.map((group) => ({
      ...group,
      min: group.min_select,
      max: group.max_select,
      modifiers: group.options.map((option) => ({ id: option.id, name: option.name, price_delta: option.price, group: group.name })),
    }));
    return json(200, { groups });
  });

  router.post('/pos/modifiers', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    let optionId = nextOptionId();
    const group: ModifierGroup = {
      id: app.store.nextId(data().modifierGroups),
      name: requiredText(body, 'name'),
      required: body.required === true,
      min_select: number(body, 'min_select', { min: 0, fallback: 0 }),
      max_select: number(body, 'max_select', { min: 1, fallback: 1 }),
      options: modifierOptions(body.options, () => optionId++),
    };
    data().modifierGroups.push(group);
    return json(201, { group, ...group });
  });

  router.put('/pos/modifiers/:id', (ctx) => {
    requireAccount(ctx);
    const group = found(data().modifierGroups.find((row) => row.id === pathId(ctx)), 'modifier group');
    const body = bodyRecord(ctx);
    if (text(body.name) !== '') group.name = text(body.name);
    if (typeof body.required === 'boolean') group.required = body.required;
    if (body.min_select !== undefined) group.min_select = number(body, 'min_select', { min: 0 });
    if (body.max_select !== undefined) group.max_select = number(body, 'max_select', { min: 1 });
    let optionId = nextOptionId();
    if (body.options !== undefined) group.options = modifierOptions(body.options, () => optionId++);
    return json(200, { group, ...group });
  });

  router.delete('/pos/modifiers/:id', (ctx) => {
    requireAccount(ctx);
    const group = found(data().modifierGroups.find((row) => row.id === pathId(ctx)), 'modifier group');
    data().modifierGroups.splice(data().modifierGroups.indexOf(group), 1);
    for (const item of data().menuItems) item.modifier_group_ids = item.modifier_group_ids.filter((id) => id !== group.id);
    return json(200, { ok: true, id: group.id });
  });

  const menuIds = () => new Set(data().menuItems.map((item) => item.id));

  router.get('/pos/combos', (ctx) => {
    requireAccount(ctx);
    const name = (id: number) => data().menuItems.find((item) => item.id === id)?.name;
    const combos = data().combos.map((combo) => ({
      ...combo,
      items: combo.items.map((item) => ({ ...item, item_id: item.menu_item_id, qty: item.quantity, name: name(item.menu_item_id) })),
    }));
    return json(200, { combos });
  });

  router.post('/pos/combos', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const combo: Combo = {
      id: app.store.nextId(data().combos),
      name: requiredText(body, 'name'),
      price: round2(number(body, 'price', { min: 0 })),
      description: text(body.description),
      is_active: body.is_active !== false,
      items: comboItems(body.items ?? (Array.isArray(body.item_ids) ? body.item_ids : undefined), menuIds()),
    };
    data().combos.push(combo);
    return json(201, { combo, ...combo });
  });

  router.put('/pos/combos/:id', (ctx) => {
    requireAccount(ctx);
    const combo = found(data().combos.find((row) => row.id === pathId(ctx)), 'combo');
    const body = bodyRecord(ctx);
    if (text(body.name) !== '') combo.name = text(body.name);
    if (body.price !== undefined) combo.price = round2(number(body, 'price', { min: 0 }));
    if (body.description !== undefined) combo.description = text(body.description);
    if (typeof body.is_active === 'boolean') combo.is_active = body.is_active;
    if (body.items !== undefined) combo.items = comboItems(body.items, menuIds());
    return json(200, { combo, ...combo });
  });

  router.delete('/pos/combos/:id', (ctx) => {
    requireAccount(ctx);
    const combo = found(data().combos.find((row) => row.id === pathId(ctx)), 'combo');
    data().combos.splice(data().combos.indexOf(combo), 1);
    return json(200, { ok: true, id: combo.id });
  });
};
