import { identityOf } from './identity';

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
