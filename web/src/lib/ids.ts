import { isRecord } from './records';

const ALPHABET = '0123456789abcdefghijklmnopqrstuvwxyz';

/** A terminal-made id: the prefix and 8 random base-36 characters. */
export function localId(prefix: string): string {
  const bytes = new Uint8Array(8);
  crypto.getRandomValues(bytes);
  let suffix = '';
  for (const byte of bytes) suffix += ALPHABET[byte % 36];
  return prefix + suffix;
}

/** A finite number above 0, cut down to a whole number, or null (texts are refused). */
export function positiveWhole(value: unknown): number | null {
  if (typeof value !== 'number' || !Number.isFinite(value) || value <= 0) return null;
  const whole = Math.trunc(value);
  return whole >= 1 ? whole : null;
}

/**
 * A positive integer given as a number or a text holding one, the fraction cut off ("3.7" is 3),
 * or null. Where a fraction means the value is no id at all, `positiveIntegerId` refuses it.
 */
export function readPositiveInt(value: unknown): number | null {
  if (typeof value === 'number') return positiveWhole(value);
  if (typeof value === 'string' && value.trim() !== '') return positiveWhole(Number(value.trim()));
  return null;
}

/** A finite number >= 0, else 0. */
export function nonNegative(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : 0;
}

/** A text trimmed, or undefined when absent or blank. */
export function trimmedOrUndefined(value: unknown): string | undefined {
  if (typeof value !== 'string') return undefined;
  const text = value.trim();
  return text === '' ? undefined : text;
}

/** A positive integer given as a number or as a text of digits after trimming; else null. */
export function positiveIntegerId(value: unknown): number | null {
  if (typeof value === 'number') return Number.isSafeInteger(value) && value > 0 ? value : null;
  if (typeof value !== 'string') return null;
  const text = value.trim();
  if (!/^\d+$/.test(text)) return null;
  const id = Number(text);
  return Number.isSafeInteger(id) && id > 0 ? id : null;
}

/** The new order's id from the back office's create reply: `orderId`, else `id`; null when neither is one. */
export function createdOrderId(reply: unknown): number | null {
  if (!isRecord(reply)) return null;
  return positiveIntegerId(reply.orderId) ?? positiveIntegerId(reply.id);
}
