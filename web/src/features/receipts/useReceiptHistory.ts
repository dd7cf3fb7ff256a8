import { useQuery } from '@tanstack/react-query';
import { useCallback, useMemo } from 'react';
import { posApi, unwrapResult } from '@/api';
import { useReceiptsStore, type ReceiptRecord } from '@/stores/receipts';
import { serverReceiptsQuery } from './api/serverReceipts';

/**
 * This terminal's records first, in store order, then the server's receipts that are not among
 * them: a server receipt of an order a local record was charged on is that same sale.
 */
export function mergeReceipts(local: ReceiptRecord[], server: ReceiptRecord[]): ReceiptRecord[] {
  const localIds = new Set(local.map((record) => record.id));
  const localOrders = new Set(local.flatMap((record) => (typeof record.serverOrderId === 'string' ? [record.serverOrderId] : [])));
  return [...local, ...server.filter((record) => !localIds.has(record.id) && !localOrders.has(record.orderId))];
}

/** Only server receipts, whose ids are whole numbers above 0, can be e-mailed. */
export function emailableId(id: string): number | null {
  if (!/^\d+$/.test(id)) return null;
  const number = Number(id);
  return Number.isSafeInteger(number) && number > 0 ? number : null;
}

export interface ReceiptHistory {
  receipts: ReceiptRecord[];
  loading: boolean;
  reload: () => Promise<void>;
  email: (receiptId: string, address: string) => Promise<boolean>;
}

export function useReceiptHistory(): ReceiptHistory {
  const local = useReceiptsStore((s) => s.receipts);
  const markEmailed = useReceiptsStore((s) => s.markEmailed);
  // A reload cancels the read still under way, so a slow earlier reply cannot overwrite a newer
  // one; a failed read keeps the list of the last good one and the screen shows no message.
  const query = useQuery(serverReceiptsQuery());
  const { refetch } = query;
  const server = query.data;
  const reload = useCallback(async () => {
    await refetch();
  }, [refetch]);

  const email = useCallback(
    async (receiptId: string, address: string) => {
      const id = emailableId(receiptId);
      if (id === null) return false;
      try {
        await unwrapResult(posApi.emailReceipt(id, address));
      } catch {
        return false;
      }
      markEmailed(receiptId);
      return true;
    },
    [markEmailed],
  );

  const receipts = useMemo(() => mergeReceipts(local, server ?? []), [local, server]);
  return { receipts, loading: query.isFetching, reload, email };
}
