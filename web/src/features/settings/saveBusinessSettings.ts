import { toast } from 'sonner';
import { posApi, unwrapResult } from '@/api';
import { isRecord } from '@/lib/records';
import { applyServerSettings } from '@/stores/serverSettings';
import { useSettingsStore, type FeatureFlags } from '@/stores/settings';
import { normalizeTheme, useThemeStore } from '@/stores/theme';
import { FEATURE_SWITCHES } from './choices';

/** The body of the save, camelCase: the HTTP client sends it with snake_case keys. */
export function businessSettingsBody() {
  const { businessProfile, features, receiptFooter } = useSettingsStore.getState();
  const switches = Object.fromEntries(FEATURE_SWITCHES.map(({ key }) => [key, features[key] === true])) as unknown as FeatureFlags;
  return {
    businessProfile,
    theme: normalizeTheme(useThemeStore.getState().theme),
    features: switches,
    receiptFooter,
  };
}

/**
 * Sends the four shared settings and applies what the server answered with. Local values are
 * never rolled back on a failure; a queued (offline) write answers without settings.
 */
export async function saveBusinessSettings(): Promise<void> {
  try {
    const reply = await unwrapResult(posApi.updatePOSSettings(businessSettingsBody()));
    if (isRecord(reply) && isRecord(reply.settings)) applyServerSettings(reply.settings);
    toast.success('POS settings saved');
  } catch {
    toast.error('Failed to save POS settings');
  }
}
