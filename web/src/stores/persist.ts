import { isRecord } from '@/lib/records';
import { reportStorageRefused } from '@/api/storageHealth';
import { create, type StateCreator } from 'zustand';
import { persist, type PersistStorage, type StorageValue } from 'zustand/middleware';

export function localStorageOrNull(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    // Access itself throws where storage is disabled for the page.
    return null;
  }
}

/**
 * Local storage as JSON {state, version}. A write that the browser refuses (quota, disabled
 * storage) raises the persistent storage warning and is dropped: the change stays in memory,
 * and the action that made it goes on, so a sale already charged is never undone by a full
 * disk (the offline order queue keeps its entries in IndexedDB too). A stored text that does
 * not parse counts as nothing stored.
 */
export function safeJsonStorage<S>(): PersistStorage<S> {
  return {
    getItem(name) {
      const storage = localStorageOrNull();
      if (!storage) return null;
      try {
        const text = storage.getItem(name);
        return text === null ? null : (JSON.parse(text) as StorageValue<S>);
      } catch (error) {
        console.warn(`[stores] could not read '${name}'; starting from defaults`, error);
        return null;
      }
    },
    setItem(name, value) {
      const storage = localStorageOrNull();
      if (!storage) return;
      try {
        storage.setItem(name, JSON.stringify(value));
      } catch (error) {
        // Kept in memory only: the operator is warned for as long as the page lives.
        reportStorageRefused(name, error);
      }
    },
    removeItem(name) {
      try {
        localStorageOrNull()?.removeItem(name);
      } catch (error) {
        console.warn(`[stores] could not remove '${name}'`, error);
      }
    },
  };
}

/** Overlay every member of a stored record onto the current state. */
export function shallowMerge<T extends object>(stored: unknown, current: T): T {
  return isRecord(stored) ? { ...current, ...stored } : current;
}

export interface PersistedStoreOptions<T, P> {
  /** Local-storage key. */
  name: string;
  /** Format version; a stored state of any other version is not restored. */
  version?: number;
  /** The data members written to storage (default: all, functions drop out in JSON). */
  partialize?: (state: T) => P;
  /** Merge of the stored state (untrusted, possibly absent) into the defaults. */
  merge?: (stored: unknown, current: T) => T;
}

/**
 * The one way to make a persisted store: the whole state is written after every change and
 * read back synchronously when the store is created, before anything is drawn.
 */
export function createPersistedStore<T extends object, P = T>(
  initializer: StateCreator<T, [['zustand/persist', unknown]], []>,
  options: PersistedStoreOptions<T, P>,
) {
  return create<T>()(
    persist(initializer, {
      name: options.name,
      version: options.version ?? 0,
      storage: safeJsonStorage<P>(),
      partialize: options.partialize ?? ((state: T) => state as unknown as P),
      // Another version is dropped quietly: the store starts from its defaults and rewrites.
      migrate: () => undefined as unknown as P,
      merge: options.merge ?? shallowMerge,
    }),
  );
}
