import { vi } from 'vitest';
import { SHELL_GLOBAL } from '@/hardware/shell';

export interface ShellCall {
  command: string;
  args: Record<string, unknown>;
}

/**
 * Puts a stand-in for the desktop shell's page object on the window. `answer` decides each
 * command's reply: a value resolves, a thrown value rejects (the bridge rejects with its sentence).
 */
export function installFakeShell(answer: (call: ShellCall) => unknown = () => 'ok') {
  const calls: ShellCall[] = [];
  const invoke = vi.fn(async (command: string, args: Record<string, unknown> = {}) => {
    const call = { command, args: JSON.parse(JSON.stringify(args)) as Record<string, unknown> };
    calls.push(call);
    return answer(call);
  });
  (window as unknown as Record<string, unknown>)[SHELL_GLOBAL] = { invoke, Channel: class {} };
  return { calls, invoke };
}

export function removeFakeShell() {
  delete (window as unknown as Record<string, unknown>)[SHELL_GLOBAL];
}
