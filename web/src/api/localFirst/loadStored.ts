type Stored = typeof import('./stored');

let loading: Promise<Stored> | undefined;

/**
 * The database side of the layer, loaded once. A failed load (the chunk could not be fetched)
 * is not kept: the next call tries again.
 */
export function loadStored(): Promise<Stored> {
  loading ??= import('./stored').catch((error: unknown) => {
    loading = undefined;
    throw error;
  });
  return loading;
}

/** The longest the first load for work nobody waits for holds back for an idle moment. */
export const IDLE_LOAD_WAIT_MS = 1_000;

/**
 * The same for work nobody waits for (the copy of a read, its log line): its first load waits
 * for the page to be idle, where the platform can tell, so that the library's evaluation does
 * not land between an answer and the screen drawing it. Loaded already, or loading, it is the same.
 */
export function loadStoredWhenIdle(): Promise<Stored> {
  if (loading !== undefined || typeof window === 'undefined' || typeof window.requestIdleCallback !== 'function') return loadStored();
  return new Promise<void>((idle) => window.requestIdleCallback(() => idle(), { timeout: IDLE_LOAD_WAIT_MS })).then(loadStored);
}
