import { bodyRecord, positiveInt, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { audit, now, number, optionalId, queryId, requiredId, text } from '../sales/fields.ts';
import { announceMenuChange } from '../sales/menuEvents.ts';
import { syncMenuStock } from '../sales/orders.ts';
import type { InventoryRow, StockMovement } from '../store/sales-types.ts';
import type { RegisterRoutes } from './index.ts';

/** Stock per location: receiving, counting, waste and transfers, each recorded as a movement. */
export const register: RegisterRoutes = (router, app) => {
  const data = () => app.store.data;
  const branch = (id: number | null, name: string) => {
    if (id === null) throw new HttpError(422, `${name} must be a location id`);
    if (!data().locations.some((row) => row.id === id)) throw new HttpError(404, 'No such location');
    return id;
  };
  const product = (body: Record<string, unknown>) => {
    const id = requiredId(body, 'product_id');
    if (!data().menuItems.some((item) => item.id === id)) throw new HttpError(404, 'No such product');
    return id;
  };
  const row = (branchId: number, productId: number): InventoryRow => {
    let found = data().inventory.find((entry) => entry.branch_id === branchId && entry.product_id === productId);
    if (!found) {
      found = { branch_id: branchId, product_id: productId, quantity: 0, low_stock_threshold: 10 };
      data().inventory.push(found);
    }
    return found;
  };
  const view = (entry: InventoryRow) => {
    const item = data().menuItems.find((menuItem) => menuItem.id === entry.product_id);
    return {
      id: entry.product_id,
      product_id: entry.product_id,
      branch_id: entry.branch_id,
      name: item?.name ?? '',
      sku: item?.sku ?? '',
      category: item?.category ?? '',
      quantity: entry.quantity,
      low_stock_threshold: entry.low_stock_threshold,
      is_low: entry.quantity <= entry.low_stock_threshold,
    };
  };
  const record = (type: StockMovement['type'], branchId: number, productId: number, quantity: number, body: Record<string, unknown>) => {
    const movement: StockMovement = {
      id: data().stockMovements.length + 1, type, branch_id: branchId, product_id: productId, quantity,
      note: text(body.note), employee_id: optionalId(body.employee_id), created_at: now(),
    };
    data().stockMovements.push(movement);
    return movement;
  };
  const change = (entry: InventoryRow, delta: number) => {
    const next = Math.round((entry.quantity + delta) * 1000) / 1000;
    if (next < 0) throw new HttpError(422, `Only ${entry.quantity} in stock`);
    entry.quantity = next;
    syncMenuStock(app, entry.branch_id, entry.product_id, entry.quantity);
    announceMenuChange(app, [entry.product_id]);
  };
  // Weighed and measured goods move in fractions: kept to three decimals, as the terminal sends them.
  const stockQuantity = (body: Record<string, unknown>, sign: 'positive' | 'any') => {
    const quantity = Math.round(number(body, 'quantity', sign === 'positive' ? { above: 0 } : {}) * 1000) / 1000;
    if (quantity === 0) throw new HttpError(422, 'quantity must be a number other than 0');
    return quantity;
  };

  router.get('/pos/stock/inventory', (ctx) => {
    requireAccount(ctx);
    const branchId = branch(queryId(ctx, 'branch_id'), 'branch_id');
    return json(200, { items: data().inventory.filter((entry) => entry.branch_id === branchId).map(view) });
  });

  router.get('/pos/stock/low-stock', (ctx) => {
    requireAccount(ctx);
    const branchId = branch(queryId(ctx, 'branch_id'), 'branch_id');
    return json(200, { items: data().inventory.filter((entry) => entry.branch_id === branchId && entry.quantity <= entry.low_stock_threshold).map(view) });
  });

  for (const type of ['receive', 'adjust', 'waste'] as const) {
    router.post(`/pos/stock/${type}`, (ctx) => {
      requireAccount(ctx);
      const body = bodyRecord(ctx);
      const branchId = branch(positiveInt(body.branch_id), 'branch_id');
      const productId = product(body);
      const quantity = stockQuantity(body, type === 'adjust' ? 'any' : 'positive');
      const entry = row(branchId, productId);
      change(entry, type === 'waste' ? -quantity : quantity);
      const movement = record(type, branchId, productId, type === 'waste' ? -quantity : quantity, body);
      audit(app, ctx, `stock.${type}`, 'product', productId);
      return json(201, { movement, item: view(entry) });
    });
  }

  router.post('/pos/stock/transfer', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const from = branch(positiveInt(body.from_branch_id), 'from_branch_id');
    const to = branch(positiveInt(body.to_branch_id), 'to_branch_id');
    if (from === to) throw new HttpError(422, 'A transfer needs two different locations');
    const productId = product(body);
    const quantity = stockQuantity(body, 'positive');
    change(row(from, productId), -quantity);
    change(row(to, productId), quantity);
    record('transfer_out', from, productId, -quantity, body);
    const movement = record('transfer_in', to, productId, quantity, body);
    audit(app, ctx, 'stock.transfer', 'product', productId);
    return json(201, { movement, from: view(row(from, productId)), to: view(row(to, productId)) });
  });

  router.get('/pos/audit', (ctx) => {
    requireAccount(ctx);
    const limit = positiveInt(ctx.query.get('limit')) ?? 100;
    return json(200, { entries: [...data().audit].reverse().slice(0, limit) });
  });
};
