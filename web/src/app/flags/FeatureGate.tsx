import { useSyncExternalStore, type ReactNode } from 'react';
import { subscribeToFlags } from '@/telemetry/telemetry';
import { resolveAppFlag } from './resolveAppFlag';
import './FeatureGate.css';

export function ComingSoon() {
  return (
    <div className="coming-soon" role="status">
      <h2>Coming soon</h2>
      <p>This zorvu app isn’t live yet. We’ll light it up the moment it passes our own launch gate.</p>
    </div>
  );
}

interface FeatureGateProps {
  flag: string;
  children: ReactNode;
  fallback?: ReactNode;
  resolve?: (flag: string) => boolean;
}

export function FeatureGate({ flag, children, fallback = <ComingSoon />, resolve = resolveAppFlag }: FeatureGateProps) {
  // Re-resolved whenever the analytics client reports that its flags loaded or changed.
  const enabled = useSyncExternalStore(subscribeToFlags, () => resolve(flag));
  return <>{enabled ? children : fallback}</>;
}
