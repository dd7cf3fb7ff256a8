import { lazy, Suspense } from 'react';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { ScreenSkeleton } from '../routes/ScreenSkeleton';
import { useBootEffects } from './bootEffects';
import { useFirstScreenForNextOperator } from './firstScreen';
import { useGateView } from './gateView';
import { SignInWaiting } from './SignInWaiting';

// The server choice and the setup wizard are seen once, on a new terminal: each loads on its own.
const AppRoutes = lazy(async () => ({ default: (await import('../routes/AppRoutes')).AppRoutes }));
const ServerChoiceScreen = lazy(async () => ({ default: (await import('../server-choice/ServerChoiceScreen')).ServerChoiceScreen }));
const SetupWizard = lazy(async () => ({ default: (await import('@/session/SetupWizard')).SetupWizard }));

/**
 * Chooses the top-level view from the stores on every render, in order of need. The PIN view is
 * the page root's to draw (beside this gate's providers): here it is empty.
 */
export function ShellGate() {
  useBootEffects();
  const setTerminalContext = useTerminalContextStore((s) => s.setTerminalContext);
  const signedIn = useEmployeeSessionStore((s) => s.isActive);
  useFirstScreenForNextOperator(signedIn);

  switch (useGateView()) {
    case 'server-choice':
      return (
        <Suspense fallback={<ScreenSkeleton />}>
          <ServerChoiceScreen />
        </Suspense>
      );
    case 'sign-in':
      return <SignInWaiting />;
    case 'setup':
      return (
        <Suspense fallback={<ScreenSkeleton />}>
          <SetupWizard onComplete={(location, terminal) => setTerminalContext(location, terminal)} />
        </Suspense>
      );
    case 'pin':
      return null;
    case 'app':
      return (
        <Suspense fallback={<ScreenSkeleton />}>
          <AppRoutes />
        </Suspense>
      );
  }
}
