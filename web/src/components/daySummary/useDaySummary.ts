import { useCallback, useEffect, useState } from 'react';
import { posApi, unwrapResult } from '@/api';
import { messageOr } from '@/api/errors';
import { useCashDrawerStore } from '@/stores/cashDrawer';
import { localDaySummary, readDaySummary, type DaySummary, type DrawerFigures } from './daySummary';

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

interface Loaded {
  date: string | undefined;
  summary: DaySummary;
  error: string | null;
}

/** The day's figures, loaded on mount and whenever the date changes; `reload` asks again. */
export function useDaySummary(date?: string) {
  const [loaded, setLoaded] = useState<Loaded | null>(null);
  const [reloading, setReloading] = useState(false);

  useEffect(() => {
    let live = true;
    void loadDaySummary(date).then((result) => {
      if (live) setLoaded({ date, ...result });
    });
    return () => {
      live = false;
    };
  }, [date]);

  const reload = useCallback(async () => {
    setReloading(true);
    const result = await loadDaySummary(date);
    setLoaded({ date, ...result });
    setReloading(false);
  }, [date]);

  // Loading until the answer for this very date is in.
  const current = loaded !== null && loaded.date === date ? loaded : null;
  return {
    summary: current?.summary ?? null,
    loading: current === null || reloading,
    error: current?.error ?? null,
    reload,
  };
}
