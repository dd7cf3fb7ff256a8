import { localDb } from './db';
import { rowId } from './identity';
import { isRecord, jsonCopy } from './requestKey';
import type { JsonRecord, Method, RequestOutcome } from './types';

export const REDACTED = '[redacted]';

// pin, password, token and names ending in them (new_pin, managerPin, accessToken).
const SECRET_NAME = /(^|_)(pin|password|token)$|[a-z0-9](Pin|Password|Token)$/;

export function isSecretName(name: string): boolean {
  return SECRET_NAME.test(name) || ['pin', 'password', 'token'].includes(name.toLowerCase());
}

/** A copy with every secret member, at any depth, replaced; the log is kept for ever. */
export function redact(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(redact);
  if (!isRecord(value)) return value;
  const copy: JsonRecord = {};
  for (const [name, member] of Object.entries(value)) copy[name] = isSecretName(name) ? REDACTED : redact(member);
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

export async function logRequest(line: LogLine): Promise<void> {
  const now = Date.now();
  const entry = {
    id: rowId('req_', now),
    method: line.method,
    url: line.url,
    status: line.status,
    createdAt: now,
    updatedAt: now,
    ...(line.params !== undefined ? { params: redact(line.params) as JsonRecord } : {}),
    ...(line.requestBody !== undefined ? { requestBody: redact(jsonCopy(line.requestBody)) } : {}),
    ...(line.responseBody !== undefined ? { responseBody: redact(jsonCopy(line.responseBody)) } : {}),
    ...(line.error !== undefined ? { error: line.error } : {}),
  };
  await localDb.apiRequestLog.put(entry);
}
