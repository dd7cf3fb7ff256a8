import { useCallback, type Dispatch, type SetStateAction } from 'react';
import { toast } from 'sonner';
import { posApi, unwrapResult } from '@/api';
import { readPositiveInt } from '@/lib/ids';
import { nextStatus, type KdsOrder } from './kdsOrder';

/** Moves a ticket one status on: at once on the screen, then on the server. */
export function useKdsBump(setOrders: Dispatch<SetStateAction<KdsOrder[]>>) {
  return useCallback(
    (order: KdsOrder) => {
      const id = readPositiveInt(order.id);
      if (id === null) {
        toast.error('Select a valid KDS item before updating status.');
        return;
      }
      const status = nextStatus(order.status);
      setOrders((list) => list.map((row) => (row.id === order.id ? { ...row, status } : row)));
      // Failures are ignored: the server's next change event reloads the list anyway.
      unwrapResult(posApi.updateKDSItemStatus(id, status)).catch(() => undefined);
    },
    [setOrders],
  );
}
