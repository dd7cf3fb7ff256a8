/** Key spelling between the web half (camelCase) and the back office (snake_case). */

export function camelToSnake(key: string): string {
  return key.replace(/[A-Z]/g, (letter) => `_${letter.toLowerCase()}`);
}

export function snakeToCamel(key: string): string {
  return key.replace(/_([a-z])/g, (_match, letter: string) => letter.toUpperCase());
}

/** A record in the sense of the wire format: a plain object, not a date, a form or a class instance. */
export function isPlainRecord(value: unknown): value is Record<string, unknown> {
  if (value === null || typeof value !== 'object') return false;
  const proto: unknown = Object.getPrototypeOf(value);
  return proto === Object.prototype || proto === null;
}

function convertKeys(value: unknown, rename: (key: string) => string): unknown {
  if (Array.isArray(value)) return value.map((element) => convertKeys(element, rename));
  if (!isPlainRecord(value)) return value;
  const out: Record<string, unknown> = {};
  for (const [key, inner] of Object.entries(value)) out[rename(key)] = convertKeys(inner, rename);
  return out;
}

/** Deep copy with every record key in snake_case; values that are not records or arrays pass unchanged. */
export function toSnakeKeys<T = unknown>(value: unknown): T {
  return convertKeys(value, camelToSnake) as T;
}

/** Deep copy with every record key in camelCase; values that are not records or arrays pass unchanged. */
export function toCamelKeys<T = unknown>(value: unknown): T {
  return convertKeys(value, snakeToCamel) as T;
}
