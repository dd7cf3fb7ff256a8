import { create, type StateCreator } from 'zustand';
import { persist, type PersistStorage } from 'zustand/middleware';
import { nuvikHost } from '../host';

export interface PersistedStoreOptions<T, P> {
  /** Local-storage key. */
  name: string;
  /** Format version; a stored state of any other version is not restored. */
  version?: number;
  /** The data members written to storage. */
  partialize: (state: T) => P;
  /** Merge of the stored state (untrusted, possibly absent) into the defaults. */
  merge: (stored: unknown, current: T) => T;
}

/** The host's storage, looked up at every call. */
function hostStorage<P>(): PersistStorage<P> {
  return {
    getItem: (name) => nuvikHost().storage<P>()?.getItem(name) ?? null,
    setItem: (name, value) => nuvikHost().storage<P>()?.setItem(name, value),
    removeItem: (name) => nuvikHost().storage<P>()?.removeItem(name),
  };
}

/** A store whose chosen members are written after every change and read back when it is created. */
export function createPersistedStore<T extends object, P>(
  initializer: StateCreator<T, [['zustand/persist', unknown]], []>,
  options: PersistedStoreOptions<T, P>,
) {
  return create<T>()(
    persist(initializer, {
      name: options.name,
      version: options.version ?? 0,
      storage: hostStorage<P>(),
      partialize: options.partialize,
      // Another version is dropped quietly: the store starts from its defaults and rewrites.
      migrate: () => undefined as unknown as P,
      merge: options.merge,
    }),
  );
}
