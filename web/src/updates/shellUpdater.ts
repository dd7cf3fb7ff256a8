import { toast } from '@/components/toast';
import { nativeShell } from '@/hardware/shell';
import type { UpdaterShell, UpdateToasts } from './desktopUpdate';

/** The shell's command call and channels as the update sequence uses them; none outside the shell. */
export function shellUpdater(): UpdaterShell | undefined {
  const shell = nativeShell();
  if (!shell) return undefined;
  return {
    invoke: (command, args) => shell.invoke(command, args),
    channel: (onMessage) => new shell.Channel(onMessage),
  };
}

export const updateToasts: UpdateToasts = {
  loading: (text) => toast.loading(text),
  update: (id, text) => void toast.loading(text, { id }),
  success: (id, text) => void toast.success(text, { id }),
  error: (id, text) => void toast.error(text, { id }),
};
