import { create } from 'zustand';
import { createJSONStorage, persist } from 'zustand/middleware';
import { hasNativeShell } from '@/hardware/shell';
import { announceSignInAddress } from '@/hardware/signInOrigin';
import { checkServerAddress, normaliseAddress, parseHttpUrl, type AddressVerdict } from './address';
import { checkServer } from './runtimeConfig';
import { SERVER_CONFIG_KEY, type ServerMode } from './storedChoice';

/** Why a typed address was not taken, or 'ok' when it was stored. */
export type SelfHostOutcome = AddressVerdict | 'unreachable' | 'not_a_server';

export interface ServerConfigState {
  mode: ServerMode;
  customApiUrl: string | null;
  authUrl: string | null;
  uploadUrl: string | null;
  configured: boolean;
  useHosted: () => void;
  /** Resolves 'ok' when the address answered as a back office and was stored, else why not. */
  useSelfHost: (address: string) => Promise<SelfHostOutcome>;
  /** Back to the server choice, the last choice kept to start from. */
  changeServer: () => void;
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
        const verdict = checkServerAddress(address, hasNativeShell());
        if (verdict !== 'ok') return verdict;
        const customApiUrl = normaliseAddress(address);
        // The choice counts as made only once the server has answered and its sign-in address
        // is known (or known to be absent): the account restore that follows sends the operator there.
        const check = await checkServer(customApiUrl);
        if (check.kind !== 'ok') return check.kind;
        set({ mode: 'self_host', customApiUrl, ...check.urls, configured: true });
        announceSignInAddress(selfHostedSignIn('self_host', check.urls.authUrl));
        return 'ok';
      },
      changeServer: () => set({ configured: false }),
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
