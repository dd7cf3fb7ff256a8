import { bodyRecord, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import { audit, found, number, optionalId, pathId, text } from '../sales/fields.ts';
import type { DiningTable } from '../store/types.ts';
import type { RegisterRoutes } from './index.ts';

const STATUSES: readonly DiningTable['status'][] = ['available', 'occupied', 'reserved'];

/** The dining tables of the floor plan. */
export const register: RegisterRoutes = (router, app) => {
  const tables = () => app.store.data.tables;
  const table = (id: number) => found(tables().find((row) => row.id === id), 'table');
  const edit = (row: DiningTable, body: Record<string, unknown>, creating: boolean) => {
    const label = text(body.label);
    if (creating && label === '') throw new HttpError(422, 'label is required');
    if (label !== '') row.number = label;
    if (body.location_id !== undefined) {
      const branchId = optionalId(body.location_id);
      if (branchId === null) throw new HttpError(422, 'location_id must be a positive integer');
      row.branch_id = branchId;
    }
    if (body.seats !== undefined) {
      const seats = number(body, 'seats', { above: 0 });
      if (!Number.isInteger(seats)) throw new HttpError(422, 'seats must be a whole number');
      row.seats = seats;
    }
    return row;
  };
  const answer = (row: DiningTable, status = 200) => json(status, { ...row, label: row.number, name: row.number });

  router.get('/pos/tables', (ctx) => {
    requireAccount(ctx);
    return json(200, { tables: tables().map((row) => ({ ...row, label: row.number, name: row.number })) });
  });

  router.post('/pos/tables', (ctx) => {
    requireAccount(ctx);
    const created = edit(
      { id: app.store.nextId(tables()), branch_id: app.store.data.locations[0]?.id ?? 1, number: '', seats: 4, area: 'Inside', status: 'available' },
      bodyRecord(ctx),
      true,
    );
    tables().push(created);
    audit(app, ctx, 'table.created', 'table', created.id);
    return answer(created, 201);
  });

  router.put('/pos/tables/:id', (ctx) => {
    requireAccount(ctx);
    return answer(edit(table(pathId(ctx)), bodyRecord(ctx), false));
  });

  router.put('/pos/tables/:id/status', (ctx) => {
    requireAccount(ctx);
    const row = table(pathId(ctx));
    const status = text(bodyRecord(ctx).status) as DiningTable['status'];
    if (!STATUSES.includes(status)) throw new HttpError(422, `status must be one of ${STATUSES.join(', ')}`);
    row.status = status;
    return answer(row);
  });

  router.delete('/pos/tables/:id', (ctx) => {
    requireAccount(ctx);
    const row = table(pathId(ctx));
    if (app.store.data.orders.some((order) => order.table_id === row.id && !['paid', 'voided', 'refunded', 'cancelled'].includes(order.status))) {
      throw new HttpError(409, 'This table has an open order');
    }
    tables().splice(tables().indexOf(row), 1);
    audit(app, ctx, 'table.deleted', 'table', row.id);
    return json(200, { ok: true, id: row.id });
  });
};
