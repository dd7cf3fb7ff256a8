import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import { hasNativeShell } from '@/hardware/shell';
import { announceSignInAddress } from '@/hardware/signInOrigin';
import { checkServerAddress, normaliseAddress, parseHttpUrl } from './address';
import { fetchRuntimeUrls } from './runtimeConfig';
import { SERVER_CONFIG_KEY, type ServerMode } from './storedChoice';

export interface ServerConfigState {
  mode: ServerMode;
  customApiUrl: string | null;
  authUrl: string | null;
  uploadUrl: string | null;
  configured: boolean;
  useHosted: () => void;
  /** Resolves true when the address was accepted (and stored), false when it was refused. */
  useSelfHost: (address: string) => Promise<boolean>;
}

/** The self-hosted server's own sign-in address, when the choice names an http or https one. */
function selfHostedSignIn(mode: ServerMode, authUrl: string | null): string | null {
  return mode === 'self_host' && authUrl && parseHttpUrl(authUrl) ? authUrl : null;
}

export const useServerConfigStore = create<ServerConfigState>()(
  persist(
    (set) => ({
      mode: 'hosted',
      customApiUrl: null,
      authUrl: null,
      uploadUrl: null,
      configured: false,
      useHosted: () => {
        set({ mode: 'hosted', customApiUrl: null, authUrl: null, uploadUrl: null, configured: true });
        announceSignInAddress(null);
      },
      useSelfHost: async (address) => {
        if (checkServerAddress(address, hasNativeShell()) !== 'ok') return false;
        const customApiUrl = normaliseAddress(address);
        // The choice counts as made only once the sign-in address is known (or known to be
        // absent): the account restore that follows sends the operator there.
        const { authUrl, uploadUrl } = await fetchRuntimeUrls(customApiUrl);
        set({ mode: 'self_host', customApiUrl, authUrl, uploadUrl, configured: true });
        announceSignInAddress(selfHostedSignIn('self_host', authUrl));
        return true;
      },
    }),
    {
      name: SERVER_CONFIG_KEY,
      version: 0,
      storage: createJSONStorage(() => localStorage),
      // Every start tells the shell again: its window forgets the address when it restarts.
      onRehydrateStorage: () => (state) => {
        if (state) announceSignInAddress(selfHostedSignIn(state.mode, state.authUrl));
      },
      partialize: ({ mode, customApiUrl, authUrl, uploadUrl, configured }) => ({
        mode,
        customApiUrl,
        authUrl,
        uploadUrl,
        configured,
      }),
    },
  ),
);
