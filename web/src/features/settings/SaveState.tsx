import { currentSharedSettings, unsavedSharedSettings, useSavedSharedSettings, type SharedSettings } from '@/stores/serverSettings';
import { useSettingsStore } from '@/stores/settings';
import { useThemeStore } from '@/stores/theme';

/** True while one of these shared settings differs from what the server holds. */
export function useUnsaved(own: readonly (keyof SharedSettings)[]): boolean {
  const saved = useSavedSharedSettings((s) => s.saved);
  // Subscribed to for their changes; the comparison reads the stores as they are.
  useSettingsStore((s) => s.businessProfile);
  useSettingsStore((s) => s.features);
  useSettingsStore((s) => s.receiptFooter);
  useThemeStore((s) => s.theme);
  const unsaved = unsavedSharedSettings(saved, currentSharedSettings());
  return own.some((key) => unsaved.has(key));
}

/** Said beside a card's save button while the card holds edits the server does not have. */
export function UnsavedNote({ unsaved }: { unsaved: boolean }) {
  return unsaved ? <p className="settings-unsaved" role="status">Not saved yet: only this terminal has these changes.</p> : null;
}
