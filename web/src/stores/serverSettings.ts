import { isRecord } from '@/lib/records';
import { useSettingsStore, type FeatureFlags, type FeatureName } from './settings';
import { useThemeStore } from './theme';

const SWITCHES: readonly FeatureName[] = [
  'tables', 'kitchenDisplay', 'modifiers', 'combos', 'tips', 'giftCards', 'customers', 'inventory', 'cashDrawer',
];

function knownSwitches(features: Record<string, unknown>): Partial<FeatureFlags> {
  const known: Partial<FeatureFlags> = {};
  for (const name of SWITCHES) {
    const value = features[name];
    if (typeof value === 'boolean') known[name] = value;
  }
  return known;
}

/**
 * Applies the terminal settings the server answered with (the `settings` record of
 * GET or PUT /pos/settings). Only members that are present are applied: a reply without a
 * business profile must not switch every feature off or reset the theme.
 */
export function applyServerSettings(settings: unknown): void {
  if (!isRecord(settings)) return;
  const store = useSettingsStore.getState();
  if (typeof settings.businessProfile === 'string') store.setBusinessProfile(settings.businessProfile);
  if (isRecord(settings.features)) store.setFeatures(knownSwitches(settings.features));
  if (typeof settings.receiptFooter === 'string') store.setReceiptFooter(settings.receiptFooter);
  if (settings.theme !== undefined && settings.theme !== null) useThemeStore.getState().setTheme(settings.theme);
}
