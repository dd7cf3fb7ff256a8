import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useSettingsStore } from '@/stores/settings';

/** Local storage key of the instant (ms since the epoch) of the operator's last input. */
export const LAST_INPUT_KEY = 'pos-last-input';
/** Inputs closer together than this are written once: the rule counts in minutes. */
const WRITE_EVERY_MS = 1_000;

let lastWritten = 0;

function write(at: number): void {
  lastWritten = at;
  try {
    localStorage.setItem(LAST_INPUT_KEY, String(at));
  } catch {
    // Without storage the start-up rule has nothing to go by and the session survives, as before.
  }
}

/** Notes an input of the signed-in operator (written at most once a second). */
export function noteInput(at: number = Date.now()): void {
  if (at - lastWritten >= WRITE_EVERY_MS || at < lastWritten) write(at);
}

export function lastInputAt(): number | null {
  let text: string | null = null;
  try {
    text = localStorage.getItem(LAST_INPUT_KEY);
  } catch {
    return null;
  }
  const at = text === null ? Number.NaN : Number(text);
  return Number.isFinite(at) ? at : null;
}

/**
 * At program start: the employee session survives a restart only while the auto-logout minutes
 * have not passed since the last input (with auto-logout off it always does). From then on a
 * sign-in counts as an input, so a restart right after one keeps it.
 */
export function installLastInput(now: number = Date.now()): () => void {
  const minutes = useSettingsStore.getState().autoLogoutMinutes;
  const session = useEmployeeSessionStore.getState();
  const last = lastInputAt();
  if (session.isActive && typeof minutes === 'number' && minutes > 0 && last !== null && now - last > minutes * 60_000) {
    session.endSession();
  }
  return useEmployeeSessionStore.subscribe((state, previous) => {
    if (state.isActive && (!previous.isActive || state.employee?.id !== previous.employee?.id)) write(Date.now());
  });
}
