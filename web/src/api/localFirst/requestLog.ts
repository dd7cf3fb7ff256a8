import { localDb } from './db';
import { rowId } from './identity';
import { isRecord } from './requestKey';
import type { ApiRequestLogEntry, JsonRecord, Method, RequestOutcome } from './types';

export const REDACTED = '[redacted]';

// pin, password, token and names ending in them (new_pin, managerPin, accessToken).
const SECRET_NAME = /(^|_)(pin|password|token)$|[a-z0-9](Pin|Password|Token)$/;

export function isSecretName(name: string): boolean {
  return SECRET_NAME.test(name) || ['pin', 'password', 'token'].includes(name.toLowerCase());
}

/**
 * A JSON copy with every secret member, at any depth, replaced: the log is kept for ever.
 * Undefined members disappear and dates become ISO texts, as in a JSON copy.
 */
export function redact(value: unknown): unknown {
  if (Array.isArray(value)) return value.map((element) => (element === undefined ? null : redact(element)));
  if (value instanceof Date) return value.toISOString();
  if (!isRecord(value)) return value;
  const copy: JsonRecord = {};
  for (const name of Object.keys(value)) {
    const member = value[name];
    if (member === undefined || typeof member === 'function') continue;
    copy[name] = isSecretName(name) ? REDACTED : redact(member);
  }
  return copy;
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

function logEntry(line: LogLine, now = Date.now()): ApiRequestLogEntry {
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

export async function logRequest(line: LogLine): Promise<void> {
  await localDb.apiRequestLog.put(logEntry(line));
}

/** Log lines written together, for a replay pass. */
export class LogBatch {
  private entries: ApiRequestLogEntry[] = [];

  add(line: LogLine): void {
    this.entries.push(logEntry(line));
  }

  async flush(): Promise<void> {
    const entries = this.entries;
    this.entries = [];
    if (entries.length > 0) await localDb.apiRequestLog.bulkPut(entries);
  }
}
