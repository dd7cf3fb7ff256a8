import { keepPreviousData, queryOptions, useMutation, useQueryClient } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { READ_WHEN_ASKED } from '@/api/queryClient';
import { mergeLocations, readStockItems, readStockLocations } from '../stockItem';
import type { StockMovement } from '../stockMovement';

const STOCK = ['pos', 'stock'] as const;

/**
 * The location's stock and its low-stock list, asked together and failing together; read afresh
 * on each open, the last lists staying while another location's load.
 */
export const stockQuery = (locationId: number | null) =>
  queryOptions({
    queryKey: [...STOCK, locationId],
    queryFn: async () => {
      const branchId = locationId ?? 0;
      const [inventory, lowStock] = await Promise.all([
        unwrapResult(posApi.getBranchInventory(branchId)),
        unwrapResult(posApi.getLowStock(branchId)),
      ]);
      return { items: readStockItems(inventory), low: readStockItems(lowStock) };
    },
    ...READ_WHEN_ASKED,
    placeholderData: keepPreviousData,
  });

/** The places stock can go: the operator's and the business's, whichever answer. */
export const stockLocationsQuery = () =>
  queryOptions({
    queryKey: ['pos', 'stock-locations'],
    queryFn: async () => {
      const replies = await Promise.allSettled([unwrapResult(posApi.getMyLocations()), unwrapResult(posApi.getBranches())]);
      return mergeLocations(...replies.map((reply) => (reply.status === 'fulfilled' ? readStockLocations(reply.value) : [])));
    },
    ...READ_WHEN_ASKED,
  });

function send(movement: StockMovement) {
  switch (movement.action) {
    case 'receive':
      return posApi.receiveStock(movement.body);
    case 'adjust':
      return posApi.adjustStock(movement.body);
    case 'waste':
      return posApi.wasteStock(movement.body);
    case 'transfer':
      return posApi.transferStock(movement.body);
  }
}

/** Records a built movement with its action's operation; the stock lists load again after it. */
export function useRecordMovement() {
  const queries = useQueryClient();
  return useMutation({
    mutationFn: (movement: StockMovement) => unwrapResult(send(movement)),
    onSuccess: () => void queries.invalidateQueries({ queryKey: STOCK }),
  });
}
