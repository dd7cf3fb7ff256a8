import { isRecord } from '@/lib/records';

const BASE36 = '0123456789abcdefghijklmnopqrstuvwxyz';

export function randomBase36(length: number): string {
  const bytes = new Uint8Array(length);
  crypto.getRandomValues(bytes);
  let text = '';
  for (const byte of bytes) text += BASE36[byte % 36];
  return text;
}

/** A row id: prefix, time in ms, "_", six random base-36 characters. */
export function rowId(prefix: 'api_' | 'req_', now: number): string {
  return `${prefix}${now}_${randomBase36(6)}`;
}

/** A local record id: the time in ms plus 0..999, always a positive whole number. */
export function newLocalId(now = Date.now()): number {
  return now + Math.floor(Math.random() * 1000);
}

/** The first of id, orderId, order_id that is present and not null; undefined when none. */
export function identityOf(value: unknown): number | string | undefined {
  if (!isRecord(value)) return undefined;
  for (const name of ['id', 'orderId', 'order_id']) {
    const member = value[name];
    if (member === undefined || member === null) continue;
    if (typeof member === 'number' && Number.isFinite(member)) return member;
    const text = String(member).trim();
    return text === '' ? undefined : text;
  }
  return undefined;
}

/** Identities compare as texts, so 12 and "12" are the same entry. */
export function sameIdentity(a: unknown, b: unknown): boolean {
  return a !== undefined && b !== undefined && String(a) === String(b);
}

export function isSameEntry(entry: unknown, identity: unknown): boolean {
  return sameIdentity(identityOf(entry), identity);
}
