// The abort handle of the one reply that may be streaming. Held beside the store rather than in
// a panel, so a reply started on one screen can still be stopped from the next screen's panel.
let active: AbortController | null = null;

export function beginStream(): AbortController {
  active?.abort();
  active = new AbortController();
  return active;
}

/** Forgets the handle once its reply has ended (a later reply's handle is kept). */
export function endStream(controller: AbortController): void {
  if (active === controller) active = null;
}

/** Aborts the reply that is streaming, if any; true when there was one. */
export function abortActiveStream(): boolean {
  const controller = active;
  active = null;
  controller?.abort();
  return controller !== null;
}
