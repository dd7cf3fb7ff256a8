import type { IncomingMessage } from 'node:http';
import type { AppContext } from '../app.ts';
import type { Account } from '../store/types.ts';
import { HttpError } from './reply.ts';

/** What a route handler sees of one request. */
export interface RequestContext {
  req: IncomingMessage;
  method: string;
  path: string;
  query: URLSearchParams;
  params: Record<string, string>;
  /** The parsed JSON body (or form fields as a record); undefined when there is none. */
  body: unknown;
  /** The signed-in account, when the request carries a valid token. */
  account: Account | null;
  app: AppContext;
}

/** The body as a record, or a 422 refusal. */
export function bodyRecord(ctx: RequestContext): Record<string, unknown> {
  const body = ctx.body;
  if (body === null || typeof body !== 'object' || Array.isArray(body)) {
    throw new HttpError(422, 'A JSON object body is required');
  }
  return body as Record<string, unknown>;
}

/** The signed-in account, or a 401 refusal. */
export function requireAccount(ctx: RequestContext): Account {
  if (!ctx.account) throw new HttpError(401, 'Not signed in');
  return ctx.account;
}

/** A positive integer from a number or a decimal text, else null. */
export function positiveInt(value: unknown): number | null {
  const n = typeof value === 'number' ? value : typeof value === 'string' && value.trim() !== '' ? Number(value) : NaN;
  return Number.isSafeInteger(n) && n > 0 ? n : null;
}
