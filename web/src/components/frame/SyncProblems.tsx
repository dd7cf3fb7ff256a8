import { useSyncProblems } from './syncProblems';

/** Queued writes that failed for good, with the back office's reason, and those cut off mid-send. */
export function SyncProblems() {
  const problems = useSyncProblems();
  if (problems.length === 0) return null;
  const failed = problems.filter((problem) => problem.state === 'failed').length;
  const uncertain = problems.length - failed;
  const summary = [failed > 0 ? `${failed} failed to sync` : '', uncertain > 0 ? `${uncertain} uncertain` : ''].filter(Boolean).join(', ');
  return (
    <details className="sync-problems">
      <summary>{summary}</summary>
      <ul>
        {problems.map((problem) => (
          <li key={problem.id} data-state={problem.state}>
            <strong>{problem.what}</strong>: {problem.state === 'failed' ? 'failed' : 'uncertain'}
            {problem.reason ? ` — ${problem.reason}` : ''}
          </li>
        ))}
      </ul>
    </details>
  );
}
