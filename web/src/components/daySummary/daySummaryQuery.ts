// The day's figures as the server has them, or as the local drawer saw them.
import { queryOptions } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { messageOr } from '@/api/errors';
import { READ_WHEN_ASKED } from '@/api/queryClient';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { localDaySummary, readDaySummary, type DaySummary, type DrawerFigures } from './daySummary';

export const DAY_SUMMARY_KEY = ['pos', 'day-summary'] as const;

function drawerFigures(): DrawerFigures {
  const drawer = useCashDrawerStore.getState();
  return { openingFloat: drawer.openingFloat, movements: drawer.movements, expectedCash: drawer.expectedCash() };
}

/** The server's summary of the day, or the local one with the failure's message. */
export async function loadDaySummary(date?: string): Promise<{ summary: DaySummary; error: string | null }> {
  try {
    return { summary: readDaySummary(await unwrapResult(posApi.getDaySummary(date)), drawerFigures(), date), error: null };
  } catch (failure) {
    return { summary: localDaySummary(drawerFigures(), date), error: messageOr(failure, 'Failed to load day summary') };
  }
}

/**
 * Keyed by the day: an answer for another day lands in its own entry and never shows. Dropped
 * when no screen shows it, so a visit never opens on the figures of the last one.
 */
export const daySummaryQuery = (date?: string) =>
  queryOptions({
    ...READ_WHEN_ASKED,
    queryKey: [...DAY_SUMMARY_KEY, date ?? null],
    queryFn: () => loadDaySummary(date),
    gcTime: 0,
  });
