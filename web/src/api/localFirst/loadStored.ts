import { loadOnce } from '@/lib/loadOnce';
import { whenIdle } from '@/lib/whenIdle';

let loaded = false;

/** The database side of the layer, loaded once; a failed load is tried again at the next call. */
export const loadStored = loadOnce(() =>
  import('./stored').then((stored) => {
    loaded = true;
    return stored;
  }),
);

/**
 * The same for work that can wait: at once when it has loaded, else when the page is next idle.
 * Its first evaluation then stays off the frame that draws the answer it keeps the books of.
 */
export function loadStoredSoon(): ReturnType<typeof loadStored> {
  if (loaded || typeof window === 'undefined') return loadStored();
  return new Promise<void>((idle) => whenIdle(idle)).then(loadStored);
}
