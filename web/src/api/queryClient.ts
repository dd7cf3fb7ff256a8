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
