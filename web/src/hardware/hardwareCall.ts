import { nativeShell } from './shell';

const NO_SHELL = 'The desktop shell is not available';

/** The outcome of one hardware command as the web side reports it; returned, never thrown. */
export type HardwareStatus = 'printed' | 'opened' | 'sent' | 'failed' | 'skipped';

/**
 * The outcome of one hardware command as the web side reports it; returned, never thrown.
 * `message` comes with `printed`, `via` with `sent` and with `opened` by the serial or network
 * drawer, `error` with `failed`.
 */
export interface HardwareCallResult {
  status: HardwareStatus;
  message?: string;
  via?: string;
  error?: string;
}

/** The bridge answers a failure with its sentence as a plain string; anything else thrown is turned into text. */
export function hardwareErrorText(failure: unknown): string {
  if (typeof failure === 'string') return failure;
  if (failure instanceof Error) return failure.message;
  if (typeof failure === 'object' && failure !== null && typeof (failure as { message?: unknown }).message === 'string') {
    return (failure as { message: string }).message;
  }
  return String(failure);
}

/**
 * How long a hardware call may go unanswered. The desktop program bounds every device call
 * itself (a network send two minutes at most); past this the call was lost on the way, and the
 * screen says so instead of waiting for ever.
 */
export const HARDWARE_ANSWER_BOUND_MS = 180_000;

export function noAnswerText(command: string): string {
  return `No answer from the desktop program to ${command} within ${HARDWARE_ANSWER_BOUND_MS / 1000} s; `
    + 'check the device before trying again';
}

/** One shell command whose answer the caller reads; rejects with the bridge's error, without a shell, or with no answer in time. */
export async function invokeShell<T>(command: string, args: Record<string, unknown> = {}): Promise<T> {
  const shell = nativeShell();
  if (!shell) throw new Error(NO_SHELL);
  let timer: ReturnType<typeof setTimeout> | undefined;
  const unanswered = new Promise<never>((_, reject) => {
    timer = setTimeout(() => reject(noAnswerText(command)), HARDWARE_ANSWER_BOUND_MS);
  });
  try {
    return await Promise.race([shell.invoke<T>(command, args), unanswered]);
  } finally {
    clearTimeout(timer);
  }
}

export type HardwareAnswer = { ok: true; value: string } | { ok: false; error: string };

/**
 * Calls one hardware command through the shell and settles with its answer: the bridge's success
 * sentence, or the error text. Callers check for the shell first; without one this answers a failure.
 */
export async function callHardware(command: string, args: Record<string, unknown>): Promise<HardwareAnswer> {
  if (!nativeShell()) return { ok: false, error: NO_SHELL };
  try {
    const value = await invokeShell<unknown>(command, args);
    return { ok: true, value: typeof value === 'string' ? value : String(value ?? '') };
  } catch (failure) {
    return { ok: false, error: hardwareErrorText(failure) };
  }
}
