import { useQuery } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { categoriesOf, parseMenuItems, type MenuItem } from './menuItem';

export const MENU_ITEMS_QUERY_KEY = ['pos-menu-items'] as const;

function messageOf(error: unknown): string | null {
  if (!error) return null;
  if (typeof error === 'object' && 'message' in error && typeof error.message === 'string') return error.message;
  return String(error);
}

/** The catalogue shared by the terminal and the catalogue screens. */
export function useMenuItems(): {
  items: MenuItem[];
  categories: string[];
  loading: boolean;
  error: string | null;
  reload: () => void;
} {
  const query = useQuery({
    queryKey: MENU_ITEMS_QUERY_KEY,
    staleTime: 120_000,
    queryFn: async () => parseMenuItems(await unwrapResult(posApi.getMenuItems())),
  });
  const items = query.data ?? [];
  return {
    items,
    categories: categoriesOf(items),
    loading: query.isLoading,
    error: messageOf(query.error),
    reload: () => void query.refetch(),
  };
}
