import { QueryClient } from '@tanstack/react-query';

/**
 * The app's query cache. Network mode "always": the default mode pauses queries while the
 * browser is offline, and an offline read would then never reach the local copy.
 */
export function createQueryClient(): QueryClient {
  return new QueryClient({
    defaultOptions: {
      queries: { networkMode: 'always', retry: 1, staleTime: 30_000 },
      mutations: { networkMode: 'always' },
    },
  });
}

/**
 * A read made as a plain request would be: afresh each time the screen asks, never again behind
 * its back on a return to the window or the network, and a failure told at once, not retried.
 */
export const READ_WHEN_ASKED = { staleTime: 0, retry: false, refetchOnWindowFocus: false, refetchOnReconnect: false } as const;
