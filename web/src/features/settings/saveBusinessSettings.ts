import { toast } from 'sonner';
import { posApi, unwrapResult } from '@/api';
import { isRecord } from '@/lib/records';
import {
  applyServerSettings,
  currentSharedSettings,
  markSharedSettingsSaved,
  unsavedSharedSettings,
  useSavedSharedSettings,
  type SharedSettings,
} from '@/stores/serverSettings';

/** The shared settings each card saves with its own button. */
export const EXPERIENCE_SETTINGS: readonly (keyof SharedSettings)[] = ['businessProfile', 'theme', 'features'];
export const RECEIPT_SETTINGS: readonly (keyof SharedSettings)[] = ['receiptFooter'];

/**
 * The body of a card's save, camelCase (the HTTP client sends it with snake_case keys): the
 * card's own settings as they are now, and the others as the server holds them, so that one
 * card's save never sends another card's unsaved edits.
 */
export function sharedSettingsBody(own: readonly (keyof SharedSettings)[]) {
  const now = currentSharedSettings();
  const saved = useSavedSharedSettings.getState().saved;
  const unsaved = unsavedSharedSettings(saved, now);
  const pick = <K extends keyof SharedSettings>(key: K): SharedSettings[K] =>
    own.includes(key) || !unsaved.has(key) || !saved ? now[key] : saved[key];
  return { businessProfile: pick('businessProfile'), theme: pick('theme'), features: pick('features'), receiptFooter: pick('receiptFooter') };
}

/**
 * Sends the four shared settings with the card's own as edited, and applies what the server
 * answered, except over another card's edits not saved yet. Local values are never rolled back
 * on a failure; a queued (offline) write answers without settings and counts as sent.
 */
export async function saveSharedSettings(own: readonly (keyof SharedSettings)[]): Promise<void> {
  const body = sharedSettingsBody(own);
  const keep = unsavedSharedSettings(useSavedSharedSettings.getState().saved, currentSharedSettings());
  for (const key of own) keep.delete(key);
  try {
    const reply = await unwrapResult(posApi.updatePOSSettings(body));
    const answered = isRecord(reply) && isRecord(reply.settings) ? reply.settings : null;
    markSharedSettingsSaved(body);
    if (answered) applyServerSettings(withoutEdited(answered, keep));
    toast.success('POS settings saved');
  } catch {
    toast.error('Failed to save POS settings');
  }
}

/** The answer less the settings another card has edited and not saved (the profile carries the switches). */
function withoutEdited(settings: Record<string, unknown>, keep: Set<keyof SharedSettings>): Record<string, unknown> {
  const left = { ...settings };
  if (keep.has('businessProfile') || keep.has('features')) {
    delete left.businessProfile;
    delete left.features;
  }
  if (keep.has('receiptFooter')) delete left.receiptFooter;
  if (keep.has('theme')) delete left.theme;
  return left;
}
