import { useEffect } from 'react';
import { useSearchParams } from 'react-router';
import { toast } from 'sonner';
import { useCartStore } from '@/stores/cart/cartStore';
import { useSettingsStore } from '@/stores/settings';
import { positiveIntegerId } from '@/lib/ids';

const tableParams = (table: string, id: number | null): Record<string, string> => (id === null ? { table } : { table, table_id: String(id) });

export const tableBusyText = (table: string) => `Finish or hold the order for table ${table} first.`;

export type TableDecision = { kind: 'set'; table: string | null } | { kind: 'keep' } | { kind: 'refuse'; table: string };

/**
 * What the route's table does to the cart. A cart's lines belong to its table: another table is
 * refused while they are there, and the route without a table leaves them with theirs. An empty
 * cart, or lines rung up without a table, take the route's table.
 */
export function tableFromRoute(cartTable: string | null, lineCount: number, routeTable: string | null): TableDecision {
  const wanted = routeTable === null || routeTable.trim() === '' ? null : routeTable.trim();
  if (wanted === cartTable) return { kind: 'keep' };
  if (lineCount > 0 && wanted === null) return { kind: 'keep' };
  if (lineCount > 0 && cartTable !== null) return { kind: 'refuse', table: cartTable };
  return { kind: 'set', table: wanted };
}

/**
 * The cart's table follows the route's `table` key while the tables feature is on (see
 * `tableFromRoute`); with the feature off the cart holds no table at all. Returns the table
 * number to show, or null.
 */
export function useTableFromRoute(): string | null {
  const [params, setParams] = useSearchParams();
  const tablesOn = useSettingsStore((s) => s.features.tables === true);
  const routeTable = tablesOn ? params.get('table') : null;
  const routeTableId = tablesOn ? positiveIntegerId(params.get('table_id')) : null;
  useEffect(() => {
    const cart = useCartStore.getState();
    if (!tablesOn) {
      cart.setTableNumber(null);
      cart.setTable(null, null);
      return;
    }
    const decision = tableFromRoute(cart.tableNumber, cart.items.length, routeTable);
    if (decision.kind === 'set') {
      cart.setTableNumber(decision.table);
      // The table's id comes with its number; a number alone books no table.
      cart.setTable(decision.table === null ? null : routeTableId, null);
    }
    if (decision.kind === 'keep' && routeTableId !== null && cart.tableNumber !== null && cart.tableId === null) cart.setTable(routeTableId, null);
    if (decision.kind === 'refuse') {
      toast.error(tableBusyText(decision.table));
      setParams(tableParams(decision.table, cart.tableId), { replace: true });
    }
  }, [routeTable, routeTableId, tablesOn, setParams]);
  const tableNumber = useCartStore((s) => s.tableNumber);
  return tablesOn ? tableNumber : null;
}
