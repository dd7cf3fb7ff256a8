import { inBackground } from './background';

let last: Promise<void> = Promise.resolve();

/**
 * Runs a call's bookkeeping on the remembered reads and the log (its list patches, its copy, its
 * log line) after every earlier call's, without the call waiting for it: the answer goes to the
 * caller at once, and the steps of successive calls still land in the order the calls were made.
 * A step's failure is its own to report; the next step runs regardless.
 */
export function keepBooks(step: () => Promise<unknown>): Promise<void> {
  const next = last.then(step).then(
    () => undefined,
    () => undefined,
  );
  last = next;
  inBackground(next);
  return next;
}

/** Resolves once the bookkeeping started so far is done: what reads or patches the lists waits for it. */
export function booksKept(): Promise<void> {
  return last;
}
