import { localDb } from './db';
import { rowId } from './identity';
import { isRecord } from '@/lib/records';
import type { ApiRequestLogEntry, JsonRecord, Method, RequestOutcome } from './types';

export const REDACTED = '[redacted]';

// pin, password, token and names ending in them (new_pin, managerPin, accessToken).
const SECRET_NAME = /(^|_)(pin|password|token)$|[a-z0-9](Pin|Password|Token)$/;

export function isSecretName(name: string): boolean {
  return SECRET_NAME.test(name) || ['pin', 'password', 'token'].includes(name.toLowerCase());
}

/**
 * The value as a JSON copy would give it, with every secret member, at any depth, replaced: the
 * log is kept for ever. Undefined members disappear and dates become ISO texts. Parts that need
 * no change are shared with the input rather than copied; the database copies them on writing.
 */
export function redact(value: unknown): unknown {
  if (value instanceof Date) return value.toISOString();
  if (Array.isArray(value)) {
    let copy: unknown[] | undefined;
    value.forEach((element, index) => {
      const clean = element === undefined ? null : redact(element);
      if (clean !== element && !copy) copy = value.slice(0, index);
      if (copy) copy.push(clean);
    });
    return copy ?? value;
  }
  if (!isRecord(value)) return value;
  let copy: JsonRecord | undefined;
  const names = Object.keys(value);
  names.forEach((name, index) => {
    const member = value[name];
    const drop = member === undefined || typeof member === 'function';
    const clean = drop ? undefined : isSecretName(name) ? REDACTED : redact(member);
    if ((drop || clean !== member) && !copy) {
      copy = {};
      for (const earlier of names.slice(0, index)) copy[earlier] = value[earlier];
    }
    if (copy && !drop) copy[name] = clean;
  });
  return copy ?? value;
}

export interface LogLine {
  method: Method;
  url: string;
  params?: JsonRecord;
  requestBody?: unknown;
  responseBody?: unknown;
  status: RequestOutcome;
  error?: string;
}

let lastStamp = 0;

/** The time in ms, above every stamp given before: lines logged in one millisecond keep their order. */
function nextStamp(): number {
  lastStamp = Math.max(Date.now(), lastStamp + 1);
  return lastStamp;
}

export function logEntry(line: LogLine, now = nextStamp()): ApiRequestLogEntry {
  return {
    id: rowId('req_', now),
    method: line.method,
    url: line.url,
    status: line.status,
    createdAt: now,
    updatedAt: now,
    ...(line.params !== undefined ? { params: redact(line.params) as JsonRecord } : {}),
    ...(line.requestBody !== undefined ? { requestBody: redact(line.requestBody) } : {}),
    ...(line.responseBody !== undefined ? { responseBody: redact(line.responseBody) } : {}),
    ...(line.error !== undefined ? { error: line.error } : {}),
  };
}

/**
 * The log's bounds: a week of lines, and never more than this many. Heartbeats are logged only
 * when they fail, and a read answered online is logged without its body (the remembered read
 * holds it), so the terminal's polling adds one short line per poll.
 */
export const LOG_KEEP_MS = 7 * 24 * 60 * 60 * 1000;
export const LOG_KEEP_ROWS = 20_000;
const PRUNE_EVERY = 500;
const QUIET = [/\/heartbeat$/];

let sincePrune = 0;

export async function pruneRequestLog(now = Date.now()): Promise<void> {
  sincePrune = 0;
  await localDb.apiRequestLog.where('createdAt').below(now - LOG_KEEP_MS).delete();
  const over = (await localDb.apiRequestLog.count()) - LOG_KEEP_ROWS;
  if (over > 0) await localDb.apiRequestLog.orderBy('createdAt').limit(over).delete();
}

/** The entries the log keeps for these lines, counted towards the next pruning. */
export function logEntries(lines: LogLine[]): ApiRequestLogEntry[] {
  const entries = lines
    .filter((line) => !(line.status === 'ok' && QUIET.some((pattern) => pattern.test(line.url))))
    .map((line) => {
      const { responseBody, ...rest } = line;
      return logEntry(line.method === 'get' && line.status === 'ok' ? rest : { ...rest, responseBody });
    });
  sincePrune += entries.length;
  return entries;
}

export async function logRequest(line: LogLine): Promise<void> {
  const [entry] = logEntries([line]);
  if (!entry) return;
  await localDb.apiRequestLog.put(entry);
  if (sincePrune >= PRUNE_EVERY) await pruneRequestLog();
}
