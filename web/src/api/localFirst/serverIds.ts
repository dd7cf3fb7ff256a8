import { identityOf } from './identity';
import { type Addressed, createRootOf, linkKey, namedIds } from './localKey';

/** How many of the latest creates the back office numbered are remembered (a day's sales go one after another). */
export const SERVER_IDS_KEPT = 500;

// The records the back office itself created for this page, by root and id, oldest first. An id
// the back office gave is never a local one: a write naming only such ids has nothing to be
// looked up in the local database, nor anything to wait for.
const given = new Set<string>();

function remember(key: string): void {
  given.delete(key);
  given.add(key);
  if (given.size > SERVER_IDS_KEPT) given.delete(given.values().next().value as string);
}

/** Notes the id the back office answered a create with (a sale's order, a table). */
export function noteServerCreated(write: { method: string; url: string }, answer: unknown): void {
  const root = createRootOf(write);
  const id = identityOf(answer);
  if (root && id !== undefined) remember(linkKey(root, id));
}

/** True when the back office gave this id: a local id must never be the same (it would be taken for it). */
export function isServerGiven(key: string): boolean {
  return given.has(key);
}

/**
 * True when resolving the write's local ids needs the local database: it names an id where a
 * local one could stand that is not one the back office gave. A sale's payment, sent with the
 * id its create was just answered with, goes without reading anything or waiting for a replay.
 */
export function mayNameLocalIds(write: Addressed): boolean {
  return namedIds(write).some(({ root, id }) => !given.has(linkKey(root, id)));
}

/** For tests: nothing given yet. */
export function forgetServerIds(): void {
  given.clear();
}
