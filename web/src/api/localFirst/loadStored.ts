import { loadOnce } from '@/lib/loadOnce';

/** The database side of the layer, loaded once; a failed load is tried again at the next call. */
export const loadStored = loadOnce(() => import('./stored'));
