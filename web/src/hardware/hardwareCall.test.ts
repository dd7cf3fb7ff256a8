import { afterEach, describe, expect, it, vi } from 'vitest';
import { callHardware, HARDWARE_ANSWER_BOUND_MS, invokeShell } from './hardwareCall';
import { SHELL_GLOBAL } from './shell';

function installShell(invoke: (command: string, args: unknown) => Promise<unknown>) {
  (window as unknown as Record<string, unknown>)[SHELL_GLOBAL] = { invoke, Channel: class {} };
}
afterEach(() => {
  vi.useRealTimers();
  delete (window as unknown as Record<string, unknown>)[SHELL_GLOBAL];
});

describe('a hardware call with no answer', () => {
  it('fails after its bound with a text naming the command, and a late answer changes nothing', async () => {
    vi.useFakeTimers();
    let answer: (value: unknown) => void = () => {};
    installShell(() => new Promise((resolve) => { answer = resolve; }));
    const outcome = callHardware('print_receipt', {});
    await vi.advanceTimersByTimeAsync(HARDWARE_ANSWER_BOUND_MS - 1);
    const early = await Promise.race([outcome, Promise.resolve('pending')]);
    expect(early).toBe('pending');
    await vi.advanceTimersByTimeAsync(1);
    expect(await outcome).toEqual({
      ok: false,
      error: 'No answer from the desktop program to print_receipt within 180 s; check the device before trying again',
    });
    answer('Receipt sent');
    expect(await outcome).toMatchObject({ ok: false });
  });

  it('settles with the answer when it comes in time and leaves no timer behind', async () => {
    vi.useFakeTimers();
    installShell(async () => [{ port_name: 'COM3' }]);
    await expect(invokeShell('list_serial_ports')).resolves.toEqual([{ port_name: 'COM3' }]);
    expect(vi.getTimerCount()).toBe(0);
  });
});
