import { useQuery } from '@tanstack/react-query';
import { useCallback } from 'react';
import { daySummaryQuery } from './daySummaryQuery';

/** The day's figures, loaded on mount and whenever the date changes; `reload` asks again. */
export function useDaySummary(date?: string) {
  const { data, isFetching, isFetchedAfterMount, refetch } = useQuery(daySummaryQuery(date));
  // A screen opens on its own answer, never on one another screen still holds (the close
  // screen's, as the day summary opens after a close); a reload keeps the figures meanwhile.
  const current = isFetchedAfterMount ? data : undefined;
  const reload = useCallback(async () => {
    await refetch();
  }, [refetch]);
  return {
    summary: current?.summary ?? null,
    // Loading until the answer for this very date is in.
    loading: current === undefined || isFetching,
    error: current?.error ?? null,
    reload,
  };
}
