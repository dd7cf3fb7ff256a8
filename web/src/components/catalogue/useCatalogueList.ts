import { useQuery, type QueryKey, type UseQueryOptions } from '@tanstack/react-query';
import { failureMessage } from './readers';

/** Lists that change rarely count as fresh for five minutes. */
export const CATALOGUE_LIST_FRESH_MS = 300_000;

/** A catalogue list read through the query cache, as a list screen's body shows it. */
export function useCatalogueList<T, K extends QueryKey>(options: UseQueryOptions<T[], Error, T[], K>) {
  const query = useQuery(options);
  return {
    list: query.data ?? [],
    loading: query.isLoading,
    error: query.error ? failureMessage(query.error) : null,
  };
}
