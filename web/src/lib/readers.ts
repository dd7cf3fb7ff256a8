// Small tolerant readers for server replies: every field is read from the first key that yields
// a usable value, never trusting the shape.
import { isRecord } from '@/lib/records';

export type Reply = Record<string, unknown>;

/** A finite number of at least 0 from the first key holding one, else 0. */
export function amountOf(source: Reply, ...keys: string[]): number {
  return optionalAmountOf(source, ...keys) ?? 0;
}

/** A finite number of at least 0 from the first key holding one, else undefined. */
export function optionalAmountOf(source: Reply, ...keys: string[]): number | undefined {
  for (const key of keys) {
    const value = source[key];
    if (typeof value === 'number' && Number.isFinite(value) && value >= 0) return value;
  }
  return undefined;
}

/** A trimmed, non-empty text (a number is written as its text) from the first key holding one. */
export function textOf(source: Reply, ...keys: string[]): string | undefined {
  for (const key of keys) {
    const value = source[key];
    const text = typeof value === 'string' ? value.trim() : typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
    if (text !== '') return text;
  }
  return undefined;
}

/**
 * An id as text: a finite number of at least 1 becomes the text of its whole part, a text counts
 * when non-empty after trimming. Anything else (0, negatives, fractions below 1) is no id.
 */
export function idText(value: unknown): string | undefined {
  if (typeof value === 'number') return Number.isFinite(value) && value >= 1 ? String(Math.trunc(value)) : undefined;
  if (typeof value === 'string') {
    const text = value.trim();
    return text === '' ? undefined : text;
  }
  return undefined;
}

/** The first list found by walking the given paths of nested keys through the reply. */
export function listAt(reply: unknown, paths: readonly (readonly string[])[]): unknown[] {
  if (Array.isArray(reply)) return reply;
  for (const path of paths) {
    let node: unknown = reply;
    for (const key of path) node = isRecord(node) ? node[key] : undefined;
    if (Array.isArray(node)) return node;
  }
  return [];
}
