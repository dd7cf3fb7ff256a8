import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useServerConfigStore } from '@/stores/serverConfig';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { useUserStore } from '@/stores/user';
import { gateTokenCookie } from './accountRestore';

export type GateView = 'server-choice' | 'sign-in' | 'setup' | 'pin' | 'app';

export interface GateInputs {
  configured: boolean;
  hasTokenCookie: boolean;
  locationId: unknown;
  terminalId: unknown;
  signedIn: boolean;
}

/** The gate's top-level view, in order of need. */
export function gateView({ configured, hasTokenCookie, locationId, terminalId, signedIn }: GateInputs): GateView {
  if (!configured) return 'server-choice';
  // Requests are signed with the cookie's token only. Without one the page is on its way to the
  // sign-in page, even with a token remembered from before: nothing below may call the server
  // first (its refusal would start a second sign-in redirect, racing the account restore's).
  if (!hasTokenCookie) return 'sign-in';
  if (locationId === null || terminalId === null) return 'setup';
  return signedIn ? 'app' : 'pin';
}

/** The view the gate will show first, from the stores as they were read back at start-up. */
export function firstGateView(): GateView {
  const { locationId, terminalId } = useTerminalContextStore.getState();
  return gateView({
    configured: useServerConfigStore.getState().configured,
    hasTokenCookie: gateTokenCookie() !== null,
    locationId,
    terminalId,
    signedIn: useEmployeeSessionStore.getState().isActive,
  });
}

/** The gate's view from the stores, drawn again whenever one of them changes. */
export function useGateView(): GateView {
  const configured = useServerConfigStore((s) => s.configured);
  const locationId = useTerminalContextStore((s) => s.locationId);
  const terminalId = useTerminalContextStore((s) => s.terminalId);
  const signedIn = useEmployeeSessionStore((s) => s.isActive);
  // Read so that the gate draws again once the account restore has taken the cookie's token.
  useUserStore((s) => s.token);
  return gateView({ configured, hasTokenCookie: gateTokenCookie() !== null, locationId, terminalId, signedIn });
}
