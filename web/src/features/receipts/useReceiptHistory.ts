import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { posApi, unwrapResult } from '@/api';
import { useReceiptsStore, type ReceiptRecord } from '@/stores/receipts';
import { readServerReceipts, receiptListOf } from './serverReceipts';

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

/**
 * The server receipt a record can be e-mailed as: itself when it is one, else the server's
 * receipt of the order the local record was charged on.
 */
export function serverReceiptIdFor(record: ReceiptRecord | undefined, server: readonly ReceiptRecord[]): number | null {
  if (!record) return null;
  const own = emailableId(record.id);
  if (own !== null) return own;
  const orderId = typeof record.serverOrderId === 'string' ? record.serverOrderId : null;
  if (orderId === null) return null;
  const match = server.find((receipt) => receipt.orderId === orderId);
  return match ? emailableId(match.id) : null;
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
  const [server, setServer] = useState<ReceiptRecord[]>([]);
  const [loading, setLoading] = useState(true);
  const latest = useRef(0);

  // Only the newest load may replace the list, so a slow earlier reply cannot overwrite it.
  const load = useCallback(async (ticket: number) => {
    try {
      const reply = await unwrapResult(posApi.getReceipts());
      const read = readServerReceipts(receiptListOf(reply));
      if (read && ticket === latest.current) setServer(read);
    } catch {
      // A failed load keeps the list of the last good one; the screen shows no message.
    } finally {
      if (ticket === latest.current) setLoading(false);
    }
  }, []);

  const reload = useCallback(async () => {
    const ticket = ++latest.current;
    setLoading(true);
    await load(ticket);
  }, [load]);

  useEffect(() => {
    void load(++latest.current);
  }, [load]);

  const email = useCallback(
    async (receiptId: string, address: string) => {
      const record = useReceiptsStore.getState().receipts.find((r) => r.id === receiptId) ?? server.find((r) => r.id === receiptId);
      let id = serverReceiptIdFor(record, server);
      if (id === null && typeof record?.serverOrderId === 'string') {
        // A sale rung up after the list was read: its server receipt is read now.
        try {
          const read = readServerReceipts(receiptListOf(await unwrapResult(posApi.getReceipts())));
          if (read) {
            setServer(read);
            id = serverReceiptIdFor(record, read);
          }
        } catch {
          // Not known to the back office yet: nothing is sent.
        }
      }
      if (id === null) return false;
      try {
        await unwrapResult(posApi.emailReceipt(id, address));
      } catch {
        return false;
      }
      markEmailed(receiptId);
      return true;
    },
    [markEmailed, server],
  );

  const receipts = useMemo(() => mergeReceipts(local, server), [local, server]);
  return { receipts, loading, reload, email };
}
