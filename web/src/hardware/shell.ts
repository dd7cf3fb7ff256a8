/** The global that the desktop shell injects into every page of its own origin before the page's scripts. */
export const SHELL_GLOBAL = '__ZORVU__';

/** The part of the shell's page-side object that the web half calls. */
export interface NativeShell {
  invoke<T = unknown>(command: string, args?: Record<string, unknown>, options?: Record<string, unknown>): Promise<T>;
  Channel: new <M>(onMessage: (message: M) => void) => unknown;
}

/** True exactly when the page runs inside the desktop shell. */
export function hasNativeShell(): boolean {
  return typeof window !== 'undefined' && SHELL_GLOBAL in window;
}

export function nativeShell(): NativeShell | undefined {
  return hasNativeShell() ? ((window as unknown as Record<string, unknown>)[SHELL_GLOBAL] as NativeShell) : undefined;
}
