import { nativeShell } from './shell';

/**
 * Tells the desktop shell the sign-in address of the server the terminal chose, the one page
 * outside the app (besides the configured sign-in) that its window may then show; null leaves
 * only the configured one. Without the shell there is nothing to tell.
 */
export function announceSignInAddress(address: string | null): void {
  const shell = nativeShell();
  if (!shell) return;
  shell.invoke('plugin:window|announce_sign_in_origin', { address }).catch((failure: unknown) => {
    console.warn('The desktop shell did not take the sign-in address', failure);
  });
}
