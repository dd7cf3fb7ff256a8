import { lazy, Suspense } from 'react';
import { PinLogin } from '@/session/PinLogin';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useServerConfigStore } from '@/stores/serverConfig';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { useUserStore } from '@/stores/user';
import { ScreenSkeleton } from '../routes/ScreenSkeleton';
import { gateTokenCookie } from './accountRestore';
import { useBootEffects } from './bootEffects';
import { useFirstScreenForNextOperator } from './firstScreen';
import { gateView } from './gateView';
import { SignInWaiting } from './SignInWaiting';

// Only the PIN screen is in the first bundle: a terminal starts on it every day, while the
// server choice and the setup wizard are seen once, on a new terminal.
const AppRoutes = lazy(async () => ({ default: (await import('../routes/AppRoutes')).AppRoutes }));
const ServerChoiceScreen = lazy(async () => ({ default: (await import('../server-choice/ServerChoiceScreen')).ServerChoiceScreen }));
const SetupWizard = lazy(async () => ({ default: (await import('@/session/SetupWizard')).SetupWizard }));

/** Chooses the top-level view from the stores on every render, in order of need. */
export function ShellGate() {
  useBootEffects();
  const configured = useServerConfigStore((s) => s.configured);
  const locationId = useTerminalContextStore((s) => s.locationId);
  const terminalId = useTerminalContextStore((s) => s.terminalId);
  const setTerminalContext = useTerminalContextStore((s) => s.setTerminalContext);
  const signedIn = useEmployeeSessionStore((s) => s.isActive);
  // Read so that the gate draws again once the account restore has taken the cookie's token.
  useUserStore((s) => s.token);
  useFirstScreenForNextOperator(signedIn);

  switch (gateView({ configured, hasTokenCookie: gateTokenCookie() !== null, locationId, terminalId, signedIn })) {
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
      return <PinLogin />;
    case 'app':
      return (
        <Suspense fallback={<ScreenSkeleton />}>
          <AppRoutes />
        </Suspense>
      );
  }
}
