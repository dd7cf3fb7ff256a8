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

/** A positive integer given as a number or a text holding one (fraction cut off), or null. */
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
