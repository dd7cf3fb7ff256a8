import { localDb } from './db';
import { isRecord } from '@/lib/records';
import type { ApiIdLink, ApiMutation } from './types';

import { type Addressed, linkKey, namedIds, ORDER_ID_MEMBERS, segment } from './localKey';

export { CREATE_ROOTS, createRootOf, linkKey, namedIds, type Addressed, type CreateRoot } from './localKey';

/** The write pointed at the server's id instead of the local one; the same object when it names neither. */
export function readdress<W extends Addressed>(write: W, link: Pick<ApiIdLink, 'root' | 'localId' | 'serverId'>): W {
  const prefix = `${link.root}/`;
  let url = write.url;
  if (url.startsWith(prefix)) {
    const rest = url.slice(prefix.length);
    const end = rest.indexOf('/');
    const first = end < 0 ? rest : rest.slice(0, end);
    if (segment(first) === link.localId) url = prefix + encodeURIComponent(String(link.serverId)) + (end < 0 ? '' : rest.slice(end));
  }
  let requestBody = write.requestBody;
  const body = write.requestBody;
  if (link.root === '/pos/orders' && isRecord(body)) {
    for (const name of ORDER_ID_MEMBERS) {
      const value = body[name];
      if (value !== undefined && value !== null && String(value) === link.localId) {
        requestBody = { ...(requestBody as typeof body), [name]: link.serverId };
      }
    }
  }
  return url === write.url && requestBody === write.requestBody ? write : { ...write, url, requestBody };
}

export interface Resolution<W> {
  /** The write with every reconciled local id it names replaced by the server's id. */
  write: W;
  /** The queued create whose local id it still names: it may not be sent before that create is reconciled. */
  waitsFor?: ApiMutation;
}

/**
 * Resolves the local ids a write names: through the kept links of reconciled creates, then
 * against the creates still queued. A write naming an id that is neither goes as it is (a
 * server id, or a local id whose create is long gone).
 */
export async function resolveLocalIds<W extends Addressed>(write: W): Promise<Resolution<W>> {
  const named = namedIds(write);
  if (named.length === 0) return { write };
  // One read: the links by their keys, then the queued creates by the indexed local key, so the
  // cost stays the same however many rows are queued.
  return localDb.transaction('r', localDb.apiIdLinks, localDb.apiMutations, async () => {
    let resolved = write;
    const links = await localDb.apiIdLinks.bulkGet(named.map(({ root, id }) => linkKey(root, id)));
    for (const link of links) if (link) resolved = readdress(resolved, link);
    const left = namedIds(resolved);
    if (left.length === 0) return { write: resolved };
    const creates = await localDb.apiMutations.where('localKey').anyOf(left.map(({ root, id }) => linkKey(root, id))).toArray();
    for (const { root, id } of left) {
      const create = creates.find((row) => row.localKey === linkKey(root, id));
      if (create) return { write: resolved, waitsFor: create };
    }
    return { write: resolved };
  });
}
