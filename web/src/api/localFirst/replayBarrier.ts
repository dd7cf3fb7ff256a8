let settle: (() => Promise<void>) | undefined;

/** Set by a running replay pass: writes what it has settled so far. */
export function setReplaySettle(write: (() => Promise<void>) | undefined): void {
  settle = write;
}

/**
 * Awaited by every other call of the layer before it reads or writes the database: what a
 * running pass has had accepted is written first, so no later call reads the lists without it
 * or patches them before it, and none reads a link or a queued row the pass has settled.
 */
export async function replaySettled(): Promise<void> {
  // A failure to write is the pass's to handle (it ends); the caller goes on.
  await settle?.().catch(() => undefined);
}
