/** The global that the desktop shell injects into every page of its own origin before the page's scripts. */
export const SHELL_GLOBAL = '__ZORVU__';

/** True exactly when the page runs inside the desktop shell. */
export function hasNativeShell(): boolean {
  return typeof window !== 'undefined' && SHELL_GLOBAL in window;
}
