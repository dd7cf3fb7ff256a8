import { useEffect } from 'react';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useSettingsStore } from '@/stores/settings';
import { noteInput } from './lastInput';

const ACTIVITY = ['mousemove', 'keydown', 'pointerdown', 'touchstart'] as const;

/** Ends the operator's session after the configured minutes without input. */
export function useAutoLogout(): void {
  const minutes = useSettingsStore((s) => s.autoLogoutMinutes);
  useEffect(() => {
    if (!(typeof minutes === 'number' && minutes > 0)) return undefined;
    const delay = minutes * 60_000;
    let timer = window.setTimeout(expire, delay);
    function expire() {
      useEmployeeSessionStore.getState().endSession();
    }
    const rearm = () => {
      noteInput();
      window.clearTimeout(timer);
      timer = window.setTimeout(expire, delay);
    };
    for (const type of ACTIVITY) window.addEventListener(type, rearm, { passive: true });
    return () => {
      window.clearTimeout(timer);
      for (const type of ACTIVITY) window.removeEventListener(type, rearm);
    };
  }, [minutes]);
}
