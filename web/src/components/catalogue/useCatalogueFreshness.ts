import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { realtimeClient, type RealtimeClient } from '@/realtime';
import { useCartStore } from '@/stores/cart/cartStore';
import { saleBusyText } from '@/stores/saleWork';
import { CATALOGUE_FRESH_MS, MENU_ITEMS_QUERY_KEY, menuItemsQuery } from './useMenuItems';

/** The back office's pushes after which the catalogue (prices, stock, availability) is read again. */
export const CATALOGUE_EVENT = /^pos:(menu|stock):/;

/**
 * Keeps what the till sells at the back office's figures while an operator is signed in: the
 * catalogue is read again on the back office's catalogue and stock events and at least once a
 * minute, and the cart's lines take a price that changed (not while a sale is being charged).
 */
export function useCatalogueFreshness(userId: string | null | undefined, client: RealtimeClient = realtimeClient): void {
  const queryClient = useQueryClient();
  const { data } = useQuery({ ...menuItemsQuery(), refetchInterval: CATALOGUE_FRESH_MS });

  useEffect(() => {
    if (!userId) return undefined;
    return client.subscribe(`owner:${userId}`, (event) => {
      if (CATALOGUE_EVENT.test(event.type)) void queryClient.invalidateQueries({ queryKey: MENU_ITEMS_QUERY_KEY });
    });
  }, [userId, client, queryClient]);

  useEffect(() => {
    if (!data || saleBusyText() !== null) return;
    const prices = new Map<number, number>();
    for (const item of data.items) {
      const id = Number(item.id);
      if (Number.isSafeInteger(id) && id > 0) prices.set(id, item.price);
    }
    useCartStore.getState().repriceLines(prices);
  }, [data]);
}
