import { bodyRecord, positiveInt, requireAccount } from '../http/context.ts';
import { HttpError, json } from '../http/reply.ts';
import type { CashMovement, RegisterSession } from '../store/types.ts';
import type { RegisterRoutes } from './index.ts';

const MOVEMENTS: Record<string, CashMovement['type']> = { drop: 'drop', pickup: 'paid_out', adjust: 'paid_in' };

function amountOf(value: unknown): number {
  const amount = typeof value === 'number' ? value : Number.NaN;
  if (!Number.isFinite(amount) || amount < 0) throw new HttpError(422, 'amount must be a number of 0 or more');
  return Math.round(amount * 100) / 100;
}

/** Register sessions and the cash moved in and out of the drawer during them. */
export const register: RegisterRoutes = (router, app) => {
  const data = () => app.store.data;
  const session = (id: number | null): RegisterSession => {
    const found = data().sessions.find((s) => s.id === id);
    if (!found) throw new HttpError(404, 'No such register session');
    return found;
  };

  router.get('/pos/sessions', (ctx) => {
    requireAccount(ctx);
    const terminalId = positiveInt(ctx.query.get('terminal_id'));
    const listed = data().sessions.filter((s) => terminalId === null || s.terminal_id === terminalId);
    return json(200, { sessions: listed.reverse() });
  });

  router.get('/pos/sessions/current', (ctx) => {
    requireAccount(ctx);
    const terminalId = positiveInt(ctx.query.get('terminal_id'));
    const open = data().sessions.find((s) => s.status === 'open' && (terminalId === null || s.terminal_id === terminalId));
    return json(200, { session: open ?? null });
  });

  router.post('/pos/sessions/open', (ctx) => {
    requireAccount(ctx);
    const body = bodyRecord(ctx);
    const branchId = positiveInt(body.branch_id);
    if (branchId === null || !data().locations.some((l) => l.id === branchId)) throw new HttpError(422, 'branch_id must be a location id');
    const terminalId = positiveInt(body.terminal_id);
    if (data().sessions.some((s) => s.status === 'open' && s.terminal_id === terminalId)) {
      throw new HttpError(409, 'This terminal already has an open session');
    }
    const opened: RegisterSession = {
      id: app.store.nextId(data().sessions),
      branch_id: branchId,
      terminal_id: terminalId,
      status: 'open',
      opening_float: amountOf(body.opening_float ?? 0),
      closing_float: null,
      opened_at: new Date().toISOString(),
      closed_at: null,
    };
    data().sessions.push(opened);
    return json(201, { session: opened });
  });

  router.post('/pos/sessions/:id/close', (ctx) => {
    requireAccount(ctx);
    const target = session(positiveInt(ctx.params.id));
    if (target.status !== 'open') throw new HttpError(409, 'This session is already closed');
    target.closing_float = amountOf(bodyRecord(ctx).closing_float);
    target.status = 'closed';
    target.closed_at = new Date().toISOString();
    return json(200, { session: target });
  });

  router.get('/pos/cash/movements', (ctx) => {
    requireAccount(ctx);
    const sessionId = positiveInt(ctx.query.get('session_id'));
    return json(200, { movements: data().cashMovements.filter((m) => sessionId === null || m.session_id === sessionId) });
  });

  for (const [action, type] of Object.entries(MOVEMENTS)) {
    router.post(`/pos/cash/${action}`, (ctx) => {
      requireAccount(ctx);
      const body = bodyRecord(ctx);
      const target = session(positiveInt(body.session_id));
      if (target.status !== 'open') throw new HttpError(409, 'Cash can only move during an open session');
      const terminalId = positiveInt(body.terminal_id);
      // A register's drawer is its own: its cash never lands in another register's session.
      if (terminalId !== null && target.terminal_id !== null && terminalId !== target.terminal_id) {
        throw new HttpError(409, 'This session belongs to another terminal');
      }
      const amount = amountOf(body.amount);
      if (amount === 0) throw new HttpError(422, 'amount must be above 0');
      const movement: CashMovement = {
        id: app.store.nextId(data().cashMovements),
        session_id: target.id,
        branch_id: positiveInt(body.branch_id) ?? target.branch_id,
        terminal_id: terminalId,
        employee_id: positiveInt(body.employee_id),
        type,
        amount,
        reason: typeof body.reason === 'string' && body.reason.trim() !== '' ? body.reason.trim() : null,
        created_at: new Date().toISOString(),
      };
      data().cashMovements.push(movement);
      return json(201, { movement });
    });
  }
};
