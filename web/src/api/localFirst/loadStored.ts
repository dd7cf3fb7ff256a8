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
