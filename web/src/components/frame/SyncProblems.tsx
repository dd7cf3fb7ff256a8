import { useState } from 'react';
import { toast } from 'sonner';
import { discardWrite, logDiscardedSale, sendWriteAgain } from '@/api/queuedWriteActions';
import { SYNC_EVENT } from '@/api/localFirst/events';
import { useCapabilities } from '@/session/capabilities';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useOfflineQueueStore } from '@/stores/queues/offlineQueue';
import { useSyncProblems, type SyncProblem } from './syncProblems';

async function sendAgain(problem: SyncProblem): Promise<void> {
  if (problem.source === 'write') return sendWriteAgain(problem.id);
  const store = useOfflineQueueStore.getState();
  store.markPending(problem.id, store.queue.find((entry) => entry.id === problem.id)?.lastError ?? '');
  window.dispatchEvent(new CustomEvent(SYNC_EVENT));
}

async function discard(problem: SyncProblem, by: string): Promise<void> {
  if (problem.source === 'write') {
    await discardWrite(problem.id, by);
    return;
  }
  const store = useOfflineQueueStore.getState();
  const entry = store.queue.find((each) => each.id === problem.id);
  if (!entry || entry.status === 'syncing') return;
  store.markSynced(problem.id);
  await logDiscardedSale(entry.order, entry.lastError, by).catch(() => undefined);
}

/**
 * Queued writes that failed for good, with the back office's reason, and those cut off mid-send:
 * each can be sent again, or discarded by a manager.
 */
export function SyncProblems() {
  const problems = useSyncProblems();
  const { canManage } = useCapabilities();
  const manager = useEmployeeSessionStore((s) => s.employee?.name);
  const [busy, setBusy] = useState<string | null>(null);
  if (problems.length === 0) return null;
  const failed = problems.filter((problem) => problem.state === 'failed').length;
  const uncertain = problems.length - failed;
  const summary = [failed > 0 ? `${failed} failed to sync` : '', uncertain > 0 ? `${uncertain} uncertain` : ''].filter(Boolean).join(', ');
  const act = (problem: SyncProblem, what: string, run: () => Promise<void>) => {
    setBusy(problem.id);
    run()
      .catch((failure: unknown) => toast.error(`${what} failed: ${failure instanceof Error ? failure.message : String(failure)}`))
      .finally(() => setBusy(null));
  };
  return (
    <details className="sync-problems">
      <summary>{summary}</summary>
      <ul>
        {problems.map((problem) => (
          <li key={problem.id} data-state={problem.state}>
            <span className="sync-problem-text">
              <strong>{problem.what}</strong>: {problem.state === 'failed' ? 'failed' : 'uncertain'}
              {problem.reason ? ` — ${problem.reason}` : ''}
            </span>
            <span className="sync-problem-actions">
              <button
                type="button"
                disabled={busy !== null || problem.sending}
                onClick={() => act(problem, 'Sending again', () => sendAgain(problem))}
              >
                Send again
              </button>
              <button
                type="button"
                disabled={busy !== null || problem.sending || !canManage}
                title={canManage ? undefined : 'A manager can discard it.'}
                onClick={() => act(problem, 'Discarding', () => discard(problem, manager ?? 'a manager'))}
              >
                Discard
              </button>
            </span>
          </li>
        ))}
      </ul>
      {canManage ? null : <p className="sync-problem-note">Only a manager can discard a sale that did not sync.</p>}
    </details>
  );
}
