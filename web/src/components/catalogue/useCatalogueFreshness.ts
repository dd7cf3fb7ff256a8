import { useQuery, useQueryClient } from '@tanstack/react-query';
import { useEffect } from 'react';
import { realtimeClient, type RealtimeClient } from '@/realtime';
import { useCartStore } from '@/stores/cart/cartStore';
import { saleBusyText, useSaleWorkStore } from '@/stores/saleWork';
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
    const readAgain = () => void queryClient.invalidateQueries({ queryKey: MENU_ITEMS_QUERY_KEY });
    // A sale being charged does not wait behind a catalogue read (its own payment moves stock,
    // and the back office tells at once): the catalogue is read once the sale is done.
    let afterSale = false;
    const stopEvents = client.subscribe(`owner:${userId}`, (event) => {
      if (!CATALOGUE_EVENT.test(event.type)) return;
      if (saleBusyText() === null) readAgain();
      else afterSale = true;
    });
    const stopSale = useSaleWorkStore.subscribe((work) => {
      if (work.busy !== null || !afterSale) return;
      afterSale = false;
      readAgain();
    });
    return () => {
      stopEvents();
      stopSale();
    };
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
