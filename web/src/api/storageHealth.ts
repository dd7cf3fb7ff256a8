/**
 * Whether the browser has refused to store something this page wrote (storage full, storage
 * disabled). Once refused, the warning stays for the rest of the page's life: the operator must
 * know that changes made here may not outlive a restart.
 */
export interface StorageRefusal {
  /** What could not be stored: a store's name or a table of the local database. */
  what: string;
  message: string;
}

let refusal: StorageRefusal | null = null;
const listeners = new Set<() => void>();

export function reportStorageRefused(what: string, error: unknown): void {
  console.warn(`[storage] could not save '${what}'`, error);
  if (refusal) return;
  const message = error instanceof Error ? `${error.name}: ${error.message}` : String(error);
  refusal = { what, message };
  for (const listener of listeners) listener();
}

export function storageRefusal(): StorageRefusal | null {
  return refusal;
}

export function watchStorageRefusal(listener: () => void): () => void {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

/** Test use: a fresh page. */
export function resetStorageRefusal(): void {
  refusal = null;
}
