// The close of this terminal's register session: sent at once, or kept to send later.
import { useMutation } from '@tanstack/react-query';
import { posApi, unwrapResult } from '@/api';
import { closeSessionWithFallback, resolveOpenSessionId } from '@/stores/queues/sessionOps';
import { useSessionCloseQueueStore, type SessionClosePayload } from '@/stores/queues/sessionCloseQueue';
import { useTerminalContextStore } from '@/stores/terminalContext';

/** Resolves to "online" once closed, "queued" when kept for later; a refusal is thrown. */
export function useCloseSession() {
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
  });
}
