import { lazy } from 'react';
import { PinLogin } from '@/session/PinLogin';
import { SetupWizard } from '@/session/SetupWizard';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useServerConfigStore } from '@/stores/serverConfig';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { useUserStore } from '@/stores/user';
import { ServerChoiceScreen } from '../server-choice/ServerChoiceScreen';
import { gateTokenCookie } from './accountRestore';
import { useBootEffects } from './bootEffects';

const AppRoutes = lazy(async () => ({ default: (await import('../routes/AppRoutes')).AppRoutes }));

/** Chooses the top-level view from the stores on every render, in order of need. */
export function ShellGate() {
  useBootEffects();
  const configured = useServerConfigStore((s) => s.configured);
  const locationId = useTerminalContextStore((s) => s.locationId);
  const terminalId = useTerminalContextStore((s) => s.terminalId);
  const setTerminalContext = useTerminalContextStore((s) => s.setTerminalContext);
  const signedIn = useEmployeeSessionStore((s) => s.isActive);
  const storedToken = useUserStore((s) => s.token);

  if (!configured) return <ServerChoiceScreen />;
  // Without an account token the page is on its way to the sign-in page: nothing below may call
  // the server first (its refusal would sign out again, towards another sign-in address).
  if (!storedToken && gateTokenCookie() === null) return null;
  if (locationId === null || terminalId === null) {
    return <SetupWizard onComplete={(location, terminal) => setTerminalContext(location, terminal)} />;
  }
  if (!signedIn) return <PinLogin />;
  return <AppRoutes />;
}
