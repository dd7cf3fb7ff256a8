import { useSyncExternalStore } from 'react';
import { storageRefusal, watchStorageRefusal } from '@/api/storageHealth';

export const STORAGE_REFUSED = 'This terminal could not save its data: the browser storage is full or unavailable. Changes made now may be lost at the next restart.';

/** Stays for the rest of the page's life once the browser has refused a write. */
export function StorageWarning() {
  const refusal = useSyncExternalStore(watchStorageRefusal, storageRefusal);
  if (!refusal) return null;
  return (
    <div className="storage-warning" role="alert">
      {STORAGE_REFUSED} <span className="storage-warning-detail">({refusal.message})</span>
    </div>
  );
}
