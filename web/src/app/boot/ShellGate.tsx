import { lazy, Suspense } from 'react';
import { PinLogin } from '@/session/PinLogin';
import { SetupWizard } from '@/session/SetupWizard';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useServerConfigStore } from '@/stores/serverConfig';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { useUserStore } from '@/stores/user';
import { ScreenSkeleton } from '../routes/ScreenSkeleton';
import { ServerChoiceScreen } from '../server-choice/ServerChoiceScreen';
import { gateTokenCookie } from './accountRestore';
import { useBootEffects } from './bootEffects';
import { useFirstScreenForNextOperator } from './firstScreen';
import { gateView } from './gateView';
import { SignInWaiting } from './SignInWaiting';

const AppRoutes = lazy(async () => ({ default: (await import('../routes/AppRoutes')).AppRoutes }));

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
      return <ServerChoiceScreen />;
    case 'sign-in':
      return <SignInWaiting />;
    case 'setup':
      return <SetupWizard onComplete={(location, terminal) => setTerminalContext(location, terminal)} />;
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
