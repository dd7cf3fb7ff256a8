import { useQuery } from '@tanstack/react-query';
import { useCallback } from 'react';
import { daySummaryQuery } from './daySummaryQuery';

/** The day's figures, loaded on mount and whenever the date changes; `reload` asks again. */
export function useDaySummary(date?: string) {
  const { data, isFetching, refetch } = useQuery(daySummaryQuery(date));
  const reload = useCallback(async () => {
    await refetch();
  }, [refetch]);
  return {
    summary: data?.summary ?? null,
    // Loading until the answer for this very date is in.
    loading: data === undefined || isFetching,
    error: data?.error ?? null,
    reload,
  };
}
