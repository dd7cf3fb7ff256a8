import { Lock } from 'lucide-react';
import { useNavigate } from 'react-router';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import './manager.css';

/** Shown instead of a gated form: says which right is missing and hands the terminal over. */
export function ManagerRequired({ action }: { action: string }) {
  const endSession = useEmployeeSessionStore((s) => s.endSession);
  const navigate = useNavigate();
  return (
    <div className="manager-card manager-required" role="alert">
      <Lock className="manager-required-icon" aria-hidden="true" />
      <h2>Manager approval needed</h2>
      <p>You don&apos;t have permission to {action}. A manager or store manager must sign in.</p>
      <button
        type="button"
        className="manager-button primary"
        onClick={() => {
          endSession();
          void navigate('/');
        }}
      >
        Switch operator
      </button>
    </div>
  );
}
