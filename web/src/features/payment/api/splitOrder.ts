// The split of a back-office order into tickets, checked against the order as it stands now.
import { useMutation } from '@tanstack/react-query';
import { posApi } from '@/api/posApi';
import { unwrapResult } from '@/api/result';
import { normalizeOrder } from '@/lib/orderRecord';
import type { CartLine } from '@/stores/cart/cartStore';
import { notOpenForPayment } from '../serverOrderFigures';
import { matchServerLines, splitGroups, SplitError } from '../splitRequest';

export interface SplitRequest {
  orderId: number;
  lines: readonly CartLine[];
  seats: Readonly<Record<string, number>>;
  count: number;
}

/** Sends the split; a refusal found before sending is thrown as a SplitError. */
export function useSplitOrder() {
  return useMutation({
    mutationFn: async ({ orderId, lines, seats, count }: SplitRequest) => {
      // An order that cannot be read now is split on the cart's own line ids.
      const reply = await unwrapResult(posApi.getOrder(orderId)).catch(() => null);
      const current = normalizeOrder(reply);
      const closed = current === null ? null : notOpenForPayment(current);
      if (closed !== null) throw new SplitError(closed);
      const splits = splitGroups(lines, seats, count, matchServerLines(lines, reply));
      await unwrapResult(posApi.splitOrder(orderId, { parts: count, splits }));
    },
  });
}
