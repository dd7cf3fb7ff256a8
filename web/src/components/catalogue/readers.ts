import { z } from '@/components/zod';

/** Converted as a number: null and empty text give 0, anything without a finite value the fallback. */
export const coercedNumber = (fallback: number) =>
  z.unknown().optional().transform((value) => {
    const number = Number(value);
    return Number.isFinite(number) ? number : fallback;
  });

export const idText = z.union([z.string(), z.number()]).transform(String);

/** The first of the named members of a reply that holds a list; empty when none does. */
export function listOf(reply: unknown, ...members: string[]): unknown[] {
  if (!reply || typeof reply !== 'object') return [];
  const record = reply as Record<string, unknown>;
  for (const member of members) if (Array.isArray(record[member])) return record[member];
  return [];
}

/** The sentence of a failure: a refused reply's readable issues, an error record's or an error's message. */
export function failureMessage(failure: unknown): string {
  if (failure instanceof z.ZodError) return z.prettifyError(failure);
  if (failure && typeof failure === 'object' && 'message' in failure && typeof failure.message === 'string') return failure.message;
  return String(failure);
}
