// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  downloadPercentage,
  resetDesktopUpdateForTests,
  runDesktopUpdate,
  scheduleDesktopUpdate,
  type DownloadEvent,
  type UpdaterShell,
  type UpdateToasts,
} from './desktopUpdate';

function recordingToasts() {
  const log: string[] = [];
  const toasts: UpdateToasts = {
    loading: (text) => (log.push(`loading ${text}`), 't1'),
    update: (_id, text) => void log.push(`update ${text}`),
    success: (_id, text) => void log.push(`success ${text}`),
    error: (_id, text) => void log.push(`error ${text}`),
  };
  return { log, toasts };
}

/** A shell whose updater answers `update` and replays `events` during the install. */
function fakeShell(update: unknown, events: DownloadEvent[] = [], failInstall = false) {
  const calls: string[] = [];
  const shell: UpdaterShell = {
    channel: (onMessage) => ({ onMessage }),
    invoke: async (command, args) => {
      calls.push(command);
      if (command === 'plugin:updater|check') return update as never;
      if (command === 'plugin:updater|download_and_install') {
        const { onMessage } = (args?.onEvent ?? {}) as { onMessage: (m: DownloadEvent) => void };
        events.forEach((event) => onMessage(event));
        if (failInstall) throw 'signature mismatch';
      }
      return undefined as never;
    },
  };
  return { shell, calls };
}

const update = { rid: 7, currentVersion: '0.1.0', version: '0.2.0' };

afterEach(() => resetDesktopUpdateForTests());

describe('desktop update sequence', () => {
  it.each([
    [995, 1000, 99],
    [1000, 1000, 99],
    [125, 1000, 13],
    [124, 1000, 12],
    [0, 1000, 0],
  ])('%i of %i bytes shows %i%%', (received, total, expected) => {
    expect(downloadPercentage(received, total)).toBe(expected);
  });

  it('with no update shows nothing at all', async () => {
    const { log, toasts } = recordingToasts();
    const { shell, calls } = fakeShell(null);
    await runDesktopUpdate(shell, toasts);
    expect(log).toEqual([]);
    expect(calls).toEqual(['plugin:updater|check']);
  });

  it('installs with progress capped at 99 and then restarts', async () => {
    const { log, toasts } = recordingToasts();
    const { shell, calls } = fakeShell(update, [
      { event: 'Started', data: { contentLength: 1000 } },
      { event: 'Progress', data: { chunkLength: 995 } },
      { event: 'Progress', data: { chunkLength: 5 } },
      { event: 'Finished' },
    ]);
    await runDesktopUpdate(shell, toasts);
    expect(log).toEqual([
      'loading Installing Zorvu POS 0.2.0...',
      'update Installing Zorvu POS 0.2.0... 99%',
      'update Installing Zorvu POS 0.2.0... 99%',
      'success Update installed. Restarting POS...',
    ]);
    expect(calls).toEqual(['plugin:updater|check', 'plugin:updater|download_and_install', 'plugin:process|restart']);
  });

  it('without a total keeps the first text until it completes', async () => {
    const { log, toasts } = recordingToasts();
    const { shell } = fakeShell(update, [{ event: 'Started', data: {} }, { event: 'Progress', data: { chunkLength: 10 } }]);
    await runDesktopUpdate(shell, toasts);
    expect(log).toEqual(['loading Installing Zorvu POS 0.2.0...', 'success Update installed. Restarting POS...']);
  });

  it('a failed install turns the toast into an error and warns on the console', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { log, toasts } = recordingToasts();
    const { shell, calls } = fakeShell(update, [], true);
    await runDesktopUpdate(shell, toasts);
    expect(log.at(-1)).toBe('error Unable to install POS update');
    expect(calls).not.toContain('plugin:process|restart');
    expect(warn).toHaveBeenCalledWith('[desktop-updater] update check failed', 'signature mismatch');
  });

  it('a failed check only warns', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    const { log, toasts } = recordingToasts();
    const shell: UpdaterShell = { channel: () => ({}), invoke: async () => Promise.reject(new Error('offline')) };
    await runDesktopUpdate(shell, toasts);
    expect(log).toEqual([]);
  });

  it('is scheduled once per page load and never outside the shell', () => {
    const { toasts } = recordingToasts();
    const { shell } = fakeShell(null);
    expect(scheduleDesktopUpdate(undefined, toasts)).toBe(false);
    expect(scheduleDesktopUpdate(shell, toasts, 60_000)).toBe(true);
    expect(scheduleDesktopUpdate(shell, toasts, 60_000)).toBe(false);
  });
});
