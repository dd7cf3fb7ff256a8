import { isRecord } from '@/lib/records';
import type { JsonRecord } from './types';

/** A JSON copy: undefined members disappear and dates become ISO texts. */
export function jsonCopy<T = unknown>(value: unknown): T | undefined {
  if (value === undefined) return undefined;
  const text = JSON.stringify(value);
  return text === undefined ? undefined : (JSON.parse(text) as T);
}

/** The JSON copy of query parameters, or undefined when there are none. */
export function copyParams(params: unknown): JsonRecord | undefined {
  const copy = jsonCopy(params);
  return isRecord(copy) && Object.keys(copy).length > 0 ? copy : undefined;
}

/** JSON text with record members sorted by name (code-unit order) and no white space. */
export function canonicalText(value: unknown): string {
  if (Array.isArray(value)) return `[${value.map(canonicalText).join(',')}]`;
  if (isRecord(value)) {
    const names = Object.keys(value).sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
    return `{${names.map((name) => `${JSON.stringify(name)}:${canonicalText(value[name])}`).join(',')}}`;
  }
  return JSON.stringify(value) ?? 'null';
}

/** The key a read is remembered under. */
export function requestKey(url: string, params?: JsonRecord): string {
  return canonicalText({ method: 'get', url, params: params ?? null, requestBody: null });
}
