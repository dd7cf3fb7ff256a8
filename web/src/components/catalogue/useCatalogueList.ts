import { useQuery } from '@tanstack/react-query';
import type { ApiResult } from '@/api';
import { unwrapResult } from '@/api';
import { failureMessage } from './readers';

/** Lists that change rarely count as fresh for five minutes. */
export const CATALOGUE_LIST_FRESH_MS = 300_000;

/** A catalogue list read through the query cache and refused whole when one entry is malformed. */
export function useCatalogueList<T>(key: string, fetch: () => Promise<ApiResult<unknown>>, parse: (reply: unknown) => T[]) {
  const query = useQuery({
    queryKey: [key],
    staleTime: CATALOGUE_LIST_FRESH_MS,
    queryFn: async () => parse(await unwrapResult(fetch())),
  });
  return {
    list: query.data ?? [],
    loading: query.isLoading,
    error: query.error ? failureMessage(query.error) : null,
  };
}
