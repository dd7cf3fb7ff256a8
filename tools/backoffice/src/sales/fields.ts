import type { AppContext } from '../app.ts';
import { positiveInt, type RequestContext } from '../http/context.ts';
import { HttpError } from '../http/reply.ts';

/** Field readers shared by the sales-side routes: each refuses a bad value with a 422. */

export const now = () => new Date().toISOString();

/**
 * Whole cents, halves away from zero, as the terminal rounds: the 15-digit step removes binary
 * noise first (1.005 × 100 is 100.49999999999999), so both sides agree to the cent.
 */
export function round2(value: number): number {
  if (!Number.isFinite(value)) return 0;
  const cents = Math.round(Number((Math.abs(value) * 100).toPrecision(15)));
  const rounded = (Math.sign(value) * cents) / 100;
  return rounded === 0 ? 0 : rounded;
}

export function text(value: unknown): string {
  return typeof value === 'string' ? value.trim() : typeof value === 'number' ? String(value) : '';
}

export function requiredText(body: Record<string, unknown>, name: string): string {
  const value = text(body[name]);
  if (value === '') throw new HttpError(422, `${name} is required`);
  return value;
}

/** A finite number (or a numeric text); `min` is inclusive. */
export function number(body: Record<string, unknown>, name: string, options: { min?: number; above?: number; fallback?: number } = {}): number {
  const raw = body[name];
  if ((raw === undefined || raw === null || raw === '') && options.fallback !== undefined) return options.fallback;
  const value = typeof raw === 'number' ? raw : typeof raw === 'string' && raw.trim() !== '' ? Number(raw) : Number.NaN;
  if (!Number.isFinite(value)) throw new HttpError(422, `${name} must be a number`);
  if (options.min !== undefined && value < options.min) throw new HttpError(422, `${name} must be at least ${options.min}`);
  if (options.above !== undefined && value <= options.above) throw new HttpError(422, `${name} must be above ${options.above}`);
  return value;
}

export function requiredId(body: Record<string, unknown>, name: string): number {
  const id = positiveInt(body[name]);
  if (id === null) throw new HttpError(422, `${name} must be a positive integer`);
  return id;
}

export function optionalId(value: unknown): number | null {
  return positiveInt(value);
}

/** The path parameter as an id; an id that cannot exist is simply not found. */
export function pathId(ctx: RequestContext, name = 'id'): number {
  const id = positiveInt(ctx.params[name]);
  if (id === null) throw new HttpError(404, 'Not found');
  return id;
}

export function found<T>(row: T | undefined, what: string): T {
  if (row === undefined) throw new HttpError(404, `No such ${what}`);
  return row;
}

export function queryId(ctx: RequestContext, name: string): number | null {
  return positiveInt(ctx.query.get(name));
}

export function audit(app: AppContext, ctx: RequestContext, action: string, entity: string, entityId: number | string | null): void {
  const entries = app.store.data.audit;
  entries.push({ id: entries.length + 1, action, entity, entity_id: entityId, account_id: ctx.account?.id ?? null, created_at: now() });
}
