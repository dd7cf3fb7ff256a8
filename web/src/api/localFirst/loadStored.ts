import { afterFrame } from '@/lib/afterFrame';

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

/**
 * The same, for work that can wait: when nothing has asked for the database side yet, it loads
 * once the next frame is drawn. The first read's copy then does not put the chunk's evaluation
 * between the read's answer and the frame that shows it.
 */
export function loadStoredWhenDrawn(): Promise<Stored> {
  return loading ? loading : afterFrame().then(loadStored);
}
