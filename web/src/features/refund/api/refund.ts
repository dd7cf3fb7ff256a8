// The refund screen's server calls: what the order paid, and the refund itself.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { posApi } from '@/api/posApi';
import { ORDERS_KEY } from '@/api/queryKeys';
import { unwrapResult } from '@/api/result';
import { DAY_SUMMARY_KEY } from '@/components/daySummary/daySummaryQuery';
import { useReceiptsStore, type ReceiptRecord } from '@/stores/receipts';
import {
  planRefund, receiptPaid, refundOrderId, serverOrderPaid,
  type PaidOrder, type RefundMode, type RefundPlan, type RefundReason,
} from '../refundWorkflow';

/** What was paid: the local receipt of the order, else the server's own record of it. */
async function paidFor(orderId: number | null, receipt: ReceiptRecord | undefined): Promise<PaidOrder | null> {
  if (receipt && receipt.total > 0) return receiptPaid(receipt);
  if (orderId === null) return null;
  try {
    return serverOrderPaid(await unwrapResult(posApi.getOrder(orderId))) ?? (receipt ? receiptPaid(receipt) : null);
  } catch {
    return receipt ? receiptPaid(receipt) : null;
  }
}

export interface RefundRequest {
  routeId: string;
  mode: RefundMode;
  amountText: string;
  reason: RefundReason;
}

/**
 * Checks the refund against what was paid and sends it; resolves to the plan sent, or throws
 * the refusal or the server's failure. Once sent, the orders and the day's figures are read again.
 */
export function useIssueRefund() {
  const queries = useQueryClient();
  return useMutation({
    mutationFn: async ({ routeId, mode, amountText, reason }: RefundRequest): Promise<RefundPlan> => {
      // The receipt checkout kept, whichever of the sale's numbers the route gives.
      const receipt = useReceiptsStore.getState().bySaleNumber(routeId);
      const orderId = refundOrderId(routeId, receipt);
      const paid = await paidFor(orderId, receipt);
      const plan = planRefund({ routeId, mode, amountText, paid, receipt });
      await unwrapResult(posApi.refundOrder(plan.orderId, { amount: plan.amount, reason }));
      return plan;
    },
    onSuccess: () => {
      void queries.invalidateQueries({ queryKey: ORDERS_KEY });
      void queries.invalidateQueries({ queryKey: DAY_SUMMARY_KEY });
    },
  });
}
