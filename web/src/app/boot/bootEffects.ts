// The effects the shell gate runs once it is mounted.
import { useEffect } from 'react';
import { posApi, unwrapResult } from '@/api';
import { useCartStore } from '@/stores/cart/cartStore';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { readPositiveInt } from '@/lib/ids';
import { isRecord } from '@/lib/records';
import { useServerConfigStore } from '@/stores/serverConfig';
import { applyServerSettings } from '@/stores/serverSettings';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { getBusinessDisplayName, restoreToken, useUserStore } from '@/stores/user';
import { scheduleDesktopUpdate } from '@/updates/desktopUpdate';
import { shellUpdater, updateToasts } from '@/updates/shellUpdater';
import { gateTokenCookie } from './accountRestore';
import { afterFirstScreen } from './afterFirstScreen';
import { signInCameBack, startSignIn } from './signInHandOff';

// Once-per-page-load guards.
let accountRestoreStarted = false;
let settingsOverlayStarted = false;

export function resetBootGuardsForTests(): void {
  accountRestoreStarted = false;
  settingsOverlayStarted = false;
}

function useDesktopUpdateCheck() {
  useEffect(() => {
    scheduleDesktopUpdate(shellUpdater(), updateToasts);
  }, []);
}

function useAccountRestore() {
  const configured = useServerConfigStore((s) => s.configured);
  useEffect(() => {
    if (!configured || accountRestoreStarted) return;
    accountRestoreStarted = true;
    const user = useUserStore.getState();
    const cookieToken = gateTokenCookie();
    if (cookieToken !== null) signInCameBack();
    // The token is taken at once, the account lookup after the first screen; without a token the
    // page leaves for the sign-in page at once.
    restoreToken({
      cookieToken,
      storeToken: user.token,
      setToken: user.setToken,
      getUserInfo: () => new Promise((done, fail) => {
        afterFirstScreen(() => user.getUserInfo().then(done, fail));
      }),
      redirect: startSignIn,
    });
  }, [configured]);
}

function useBusinessDetails() {
  const profile = useUserStore((s) => s.businessProfile);
  useEffect(() => {
    const name = getBusinessDisplayName(profile);
    if (!name || !isRecord(profile)) return;
    const text = (value: unknown) => (typeof value === 'string' ? value : '');
    useSettingsStore.getState().setBusiness({ name, address: text(profile.address), phone: text(profile.contactPhone) });
  }, [profile]);
}

function useTerminalSettingsOverlay() {
  const token = useUserStore((s) => s.token);
  useEffect(() => {
    // Signed with the cookie's token only: a remembered token alone would send it unsigned.
    if (settingsOverlayStarted || !gateTokenCookie()) return;
    settingsOverlayStarted = true;
    afterFirstScreen(() => unwrapResult(posApi.getPOSSettings()).then(
      (reply) => {
        if (isRecord(reply) && isRecord(reply.settings)) applyServerSettings(reply.settings);
      },
      () => {
        // Try again the next time the account token changes.
        settingsOverlayStarted = false;
      },
    ));
  }, [token]);
}

function useSaleContext() {
  const locationId = useTerminalContextStore((s) => s.locationId);
  const terminalId = useTerminalContextStore((s) => s.terminalId);
  const employee = useEmployeeSessionStore((s) => s.employee);
  const isActive = useEmployeeSessionStore((s) => s.isActive);
  useEffect(() => {
    if (locationId === null || terminalId === null || !employee || !isActive) return;
    const branch = readPositiveInt(locationId);
    const terminal = readPositiveInt(terminalId);
    const operator = readPositiveInt(employee.id);
    if (branch !== null && terminal !== null && operator !== null) {
      useCartStore.getState().setContext(branch, terminal, operator);
    } else {
      useEmployeeSessionStore.getState().endSession();
    }
  }, [locationId, terminalId, employee, isActive]);
}

export function useBootEffects(): void {
  useDesktopUpdateCheck();
  useAccountRestore();
  useBusinessDetails();
  useTerminalSettingsOverlay();
  useSaleContext();
}
