import { useEffect } from 'react';
import { useSearchParams } from 'react-router';
import { useCartStore } from '@/stores/cart/cartStore';
import { useSettingsStore } from '@/stores/settings';

/**
 * The cart's table follows the route's `table` key while the tables feature is on; with the
 * feature off the cart holds no table at all. Returns the table number to show, or null.
 */
export function useTableFromRoute(): string | null {
  const [params] = useSearchParams();
  const tablesOn = useSettingsStore((s) => s.features.tables === true);
  const routeTable = tablesOn ? params.get('table') : null;
  useEffect(() => {
    const cart = useCartStore.getState();
    cart.setTableNumber(routeTable);
    if (!tablesOn) cart.setTable(null, null);
  }, [routeTable, tablesOn]);
  const tableNumber = useCartStore((s) => s.tableNumber);
  return tablesOn ? tableNumber : null;
}
