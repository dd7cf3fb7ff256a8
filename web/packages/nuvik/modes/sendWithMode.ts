import { useNuvikSettingsStore } from '../state/settingsStore';
import type { AssistantModeId } from '../types';
import { inferMode } from './inferMode';

/**
 * Sends a prompt in the given mode, else in the mode its words ask for; a mode that differs from
 * the current one becomes the current one.
 */
export function sendWithModeChoice(
  send: (text: string, mode: AssistantModeId) => unknown,
  text: string,
  mode?: AssistantModeId,
): void {
  const settings = useNuvikSettingsStore.getState();
  const chosen = mode ?? inferMode(text, settings.mode);
  if (chosen !== settings.mode) settings.setMode(chosen);
  send(text, chosen);
}
