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
import { useFirstScreenForNextOperator } from './firstScreen';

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

  if (!configured) return <ServerChoiceScreen />;
  // Requests are signed with the cookie's token only. Without one the page is on its way to the
  // sign-in page, even with a token remembered from before: nothing below may call the server
  // first (its refusal would start a second sign-in redirect, racing the account restore's).
  if (gateTokenCookie() === null) return null;
  if (locationId === null || terminalId === null) {
    return <SetupWizard onComplete={(location, terminal) => setTerminalContext(location, terminal)} />;
  }
  if (!signedIn) return <PinLogin />;
  return <AppRoutes />;
}
