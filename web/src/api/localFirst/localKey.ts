import { isRecord } from '@/lib/records';
import { identityOf } from './identity';
import type { WriteMethod } from './types';

/** The creates whose local ids later writes may name, in their url or (orders) their body. */
export const CREATE_ROOTS = ['/pos/orders', '/pos/tables'] as const;
export type CreateRoot = (typeof CREATE_ROOTS)[number];

export function createRootOf(write: { method: string; url: string }): CreateRoot | undefined {
  return write.method === 'post' ? CREATE_ROOTS.find((root) => root === write.url) : undefined;
}

export function linkKey(root: string, localId: unknown): string {
  return `${root}/${String(localId)}`;
}

/** The key a queued create is found by: its root and the local id it answered with. */
export function localKeyOf(row: { method: string; url: string; optimisticResponse?: unknown }): string | undefined {
  const root = createRootOf(row);
  const identity = identityOf(row.optimisticResponse);
  return root && identity !== undefined ? linkKey(root, identity) : undefined;
}

export const ORDER_ID_MEMBERS = ['order_id', 'orderId'];

/** What addresses a write: its url and, for orders, a top-level order id of its body. */
export interface Addressed {
  method: WriteMethod;
  url: string;
  requestBody?: unknown;
}

export function segment(raw: string): string {
  try {
    return decodeURIComponent(raw);
  } catch {
    return raw;
  }
}

/** Every (root, id) the write names where a local id could stand. */
export function namedIds(write: Addressed): Array<{ root: CreateRoot; id: string }> {
  const named: Array<{ root: CreateRoot; id: string }> = [];
  for (const root of CREATE_ROOTS) {
    if (!write.url.startsWith(`${root}/`)) continue;
    const first = write.url.slice(root.length + 1).split('/')[0] ?? '';
    if (first !== '') named.push({ root, id: segment(first) });
  }
  const body = write.requestBody;
  if (isRecord(body)) {
    for (const name of ORDER_ID_MEMBERS) {
      const value = body[name];
      if (value !== undefined && value !== null && String(value) !== '') named.push({ root: '/pos/orders', id: String(value) });
    }
  }
  return named;
}
