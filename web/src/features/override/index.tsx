import { ChevronRight, ShieldAlert, ShieldCheck } from 'lucide-react';
import { useNavigate } from 'react-router';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { capitalise } from '@/lib/text';
import { useCapabilities, type OperatorCapabilities } from '@/session/capabilities';
import '@/session/manager.css';

type Right = 'canVoid' | 'canRefund' | 'canApplyDiscount';

export const MANAGER_ACTIONS: readonly { key: string; label: string; path: string; needs: Right }[] = [
  { key: 'void', label: 'Void order', path: '/orders', needs: 'canVoid' },
  { key: 'refund', label: 'Process refund', path: '/refund/current', needs: 'canRefund' },
  { key: 'discount', label: 'Apply discount', path: '/discount/current', needs: 'canApplyDiscount' },
  { key: 'reopen', label: 'Reopen paid order', path: '/orders?reopen=1', needs: 'canVoid' },
];

export function availabilityLine({ role }: Pick<OperatorCapabilities, 'role'>): string {
  return `Actions available to ${role === '' ? 'this operator' : capitalise(role)}. Locked actions require a manager to sign in.`;
}

export default function ManagerActions() {
  const capabilities = useCapabilities();
  const navigate = useNavigate();
  return (
    <ScreenLayout title="Manager Actions">
      <div className="manager-page">
        <p className="manager-lead">{availabilityLine(capabilities)}</p>
        <div className="manager-actions">
          {MANAGER_ACTIONS.map(({ key, label, path, needs }) => {
            const allowed = capabilities[needs];
            return (
              <button
                key={key}
                type="button"
                className={allowed ? 'manager-action' : 'manager-action locked'}
                disabled={!allowed}
                onClick={() => void navigate(path)}
              >
                {allowed
                  ? <ShieldCheck className="manager-icon ok" aria-hidden="true" />
                  : <ShieldAlert className="manager-icon locked" aria-hidden="true" />}
                <span className="manager-action-label">{label}</span>
                {allowed ? <ChevronRight className="manager-chevron" aria-hidden="true" /> : null}
              </button>
            );
          })}
        </div>
      </div>
    </ScreenLayout>
  );
}
