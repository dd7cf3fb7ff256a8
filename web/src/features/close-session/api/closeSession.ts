// The close of this terminal's register session: sent at once, or kept to send later.
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { DAY_SUMMARY_KEY } from '@/components/daySummary/daySummaryQuery';
import { closeSessionWithFallback, resolveOpenSessionId } from '@/stores/queues/sessionOps';
import { useSessionCloseQueueStore, type SessionClosePayload } from '@/stores/queues/sessionCloseQueue';
import { useTerminalContextStore } from '@/stores/terminalContext';

/**
 * Resolves to "online" once closed, "queued" when kept for later; a refusal is thrown. Either
 * way the day's figures are read again.
 */
export function useCloseSession() {
  const queries = useQueryClient();
  return useMutation({
    mutationFn: (payload: SessionClosePayload) => {
      const { terminalId } = useTerminalContextStore.getState();
      return closeSessionWithFallback({
        payload,
        closeSession: (sessionId, body) => unwrapResult(posApi.closeSession(sessionId, body)),
        enqueue: (queued) => useSessionCloseQueueStore.getState().enqueue(queued, terminalId),
        resolveSessionId: () => resolveOpenSessionId(terminalId),
      });
    },
    onSuccess: () => void queries.invalidateQueries({ queryKey: DAY_SUMMARY_KEY }),
  });
}
