import type { ExternalToast } from 'sonner';

type Toaster = typeof import('sonner');

let loading: Promise<Toaster> | undefined;
const loadedListeners = new Set<(toaster: Toaster) => void>();

/**
 * The toaster library, loaded once, after the first screen or at the first toast. A failed load
 * is not kept: the next toast tries again.
 */
export function loadToaster(): Promise<Toaster> {
  if (!loading) {
    loading = import('sonner').catch((error: unknown) => {
      loading = undefined;
      throw error;
    });
    loading.then((toaster) => loadedListeners.forEach((listener) => listener(toaster)), () => undefined);
  }
  return loading;
}

/** Tells the listener when the library has loaded, whoever asked for it. Returns the way to stop. */
export function onToasterLoaded(listener: (toaster: Toaster) => void): () => void {
  loadedListeners.add(listener);
  return () => loadedListeners.delete(listener);
}

// Toasts made before the library arrives are shown, in order, once it has: the host replays
// what was raised before it mounted.
function later(show: (toaster: Toaster['toast']) => void): void {
  loadToaster().then(
    (toaster) => show(toaster.toast),
    (error: unknown) => console.warn('the toaster did not load', error),
  );
}

let lastId = 0;

/** The toasts of the views that can show before the toaster has loaded. */
export const toast = {
  success: (text: string, options?: ExternalToast) => later((t) => t.success(text, options)),
  error: (text: string, options?: ExternalToast) => later((t) => t.error(text, options)),
  info: (text: string, options?: ExternalToast) => later((t) => t.info(text, options)),
  warning: (text: string, options?: ExternalToast) => later((t) => t.warning(text, options)),
  /** Its id at once, so that the toast can be updated before the library has loaded. */
  loading: (text: string, options?: ExternalToast): string | number => {
    const id = options?.id ?? `toast-${(lastId += 1)}`;
    later((t) => t.loading(text, { ...options, id }));
    return id;
  },
};
