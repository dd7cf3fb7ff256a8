import { queryOptions, useQuery } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { categoriesOf, parseMenuItems, type MenuItem } from './menuItem';

export const MENU_ITEMS_QUERY_KEY = ['pos-menu-items'] as const;

/**
 * How long a read catalogue counts as current. A price the back office replaced reaches the
 * till within this time even when no realtime event announces it.
 */
export const CATALOGUE_FRESH_MS = 60_000;

export const menuItemsQuery = () =>
  queryOptions({
    queryKey: MENU_ITEMS_QUERY_KEY,
    staleTime: CATALOGUE_FRESH_MS,
    queryFn: async () => parseMenuItems(await unwrapResult(posApi.getMenuItems())),
  });

function messageOf(error: unknown): string | null {
  if (!error) return null;
  if (typeof error === 'object' && 'message' in error && typeof error.message === 'string') return error.message;
  return String(error);
}

const NO_ITEMS: MenuItem[] = [];

/** The catalogue shared by the terminal and the catalogue screens. */
export function useMenuItems(): {
  items: MenuItem[];
  /** How many entries of the reply could not be read and are left out. */
  skipped: number;
  categories: string[];
  loading: boolean;
  error: string | null;
  reload: () => void;
} {
  const query = useQuery(menuItemsQuery());
  const items = query.data?.items ?? NO_ITEMS;
  return {
    items,
    skipped: query.data?.skipped ?? 0,
    categories: categoriesOf(items),
    loading: query.isLoading,
    error: messageOf(query.error),
    reload: () => void query.refetch(),
  };
}
