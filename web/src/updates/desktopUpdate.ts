// Once per page load, inside the desktop shell only: ask the updater for a newer version
// 2.5 s after the gate mounts and, when there is one, install it at once behind a toast.

export interface UpdateHandle {
  rid: number;
  currentVersion: string;
  version: string;
  date?: string | null;
  body?: string | null;
  rawJson?: unknown;
}

export type DownloadEvent =
  | { event: 'Started'; data: { contentLength?: number | null } }
  | { event: 'Progress'; data: { chunkLength: number } }
  | { event: string; data?: unknown };

/** The shell's command call and progress channel, as the update sequence needs them. */
export interface UpdaterShell {
  invoke<T>(command: string, args?: Record<string, unknown>): Promise<T>;
  channel<T>(onMessage: (message: T) => void): unknown;
}

export interface UpdateToasts {
  loading(text: string): string | number;
  update(id: string | number, text: string): void;
  success(id: string | number, text: string): void;
  error(id: string | number, text: string): void;
}

export const UPDATE_CHECK_DELAY_MS = 2500;
export const UPDATE_CHECK_TIMEOUT_MS = 10000;

/** The percentage shown while downloading: never 100, halves rounded up. */
export function downloadPercentage(received: number, total: number): number {
  return Math.min(99, Math.floor((received / total) * 100 + 0.5));
}

export async function runDesktopUpdate(shell: UpdaterShell, toasts: UpdateToasts): Promise<void> {
  let toastId: string | number | undefined;
  try {
    const update = await shell.invoke<UpdateHandle | null>('plugin:updater|check', { timeout: UPDATE_CHECK_TIMEOUT_MS });
    if (!update) return;
    const label = `Installing Zorvu POS ${update.version}...`;
    const id = toasts.loading(label);
    toastId = id;
    let total = 0;
    let received = 0;
    const onEvent = shell.channel<DownloadEvent>((message) => {
      if (message.event === 'Started') {
        total = Number((message.data as { contentLength?: number | null } | undefined)?.contentLength) || 0;
      } else if (message.event === 'Progress') {
        received += Number((message.data as { chunkLength?: number }).chunkLength) || 0;
        if (total > 0) toasts.update(id, `${label} ${downloadPercentage(received, total)}%`);
      }
    });
    await shell.invoke('plugin:updater|download_and_install', { rid: update.rid, onEvent });
    toasts.success(id, 'Update installed. Restarting POS...');
    await shell.invoke('plugin:process|restart');
  } catch (error) {
    console.warn('[desktop-updater] update check failed', error);
    if (toastId !== undefined) toasts.error(toastId, 'Unable to install POS update');
  }
}

let scheduled = false;

/** Schedules the sequence at most once per page load, and only inside the shell. */
export function scheduleDesktopUpdate(
  shell: UpdaterShell | undefined,
  toasts: UpdateToasts,
  delayMs: number = UPDATE_CHECK_DELAY_MS,
): boolean {
  if (!shell || scheduled) return false;
  scheduled = true;
  setTimeout(() => void runDesktopUpdate(shell, toasts), delayMs);
  return true;
}

export function resetDesktopUpdateForTests(): void {
  scheduled = false;
}
