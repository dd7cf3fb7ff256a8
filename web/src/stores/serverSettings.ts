import { create } from 'zustand';
import { isRecord } from '@/lib/records';
import { useSettingsStore, type FeatureFlags, type FeatureName } from './settings';
import { normalizeTheme, useThemeStore } from './theme';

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
  const profile = typeof settings.businessProfile === 'string';
  const features = isRecord(settings.features);
  const footer = typeof settings.receiptFooter === 'string';
  const theme = settings.theme !== undefined && settings.theme !== null;
  if (profile) store.setBusinessProfile(settings.businessProfile as string);
  if (features) store.setFeatures(knownSwitches(settings.features as Record<string, unknown>));
  if (footer) store.setReceiptFooter(settings.receiptFooter as string);
  if (theme) useThemeStore.getState().setTheme(settings.theme);
  // What the server holds now, as the terminal reads it once applied.
  const now = currentSharedSettings();
  markSharedSettingsSaved({
    ...(profile ? { businessProfile: now.businessProfile } : {}),
    ...(profile || features ? { features: now.features } : {}),
    ...(footer ? { receiptFooter: now.receiptFooter } : {}),
    ...(theme ? { theme: now.theme } : {}),
  });
}

/** The four settings the terminal shares with its server, as the settings screen sends them. */
export interface SharedSettings {
  businessProfile: string;
  /** The nine switches, each on or off. */
  features: FeatureFlags;
  receiptFooter: string;
  theme: string;
}

export function currentSharedSettings(): SharedSettings {
  const { businessProfile, features, receiptFooter } = useSettingsStore.getState();
  const switches = Object.fromEntries(SWITCHES.map((name) => [name, features[name] === true])) as unknown as FeatureFlags;
  return { businessProfile, features: switches, receiptFooter, theme: normalizeTheme(useThemeStore.getState().theme) };
}

/**
 * The shared settings as the server last answered them (or accepted them) during this page load;
 * null until it has. Not persisted: the boot overlay reads them again at each load.
 */
export const useSavedSharedSettings = create<{ saved: SharedSettings | null }>(() => ({ saved: null }));

/** Records that the server holds these values (over what it was known to hold, else the terminal's own). */
export function markSharedSettingsSaved(values: Partial<SharedSettings>): void {
  useSavedSharedSettings.setState((state) => ({ saved: { ...(state.saved ?? currentSharedSettings()), ...values } }));
}

/** Which shared settings differ from what the server holds; none while that is not known. */
export function unsavedSharedSettings(saved: SharedSettings | null, now: SharedSettings): Set<keyof SharedSettings> {
  const differ = new Set<keyof SharedSettings>();
  if (!saved) return differ;
  if (saved.businessProfile !== now.businessProfile) differ.add('businessProfile');
  if (SWITCHES.some((name) => saved.features[name] !== now.features[name])) differ.add('features');
  if (saved.receiptFooter !== now.receiptFooter) differ.add('receiptFooter');
  if (saved.theme !== now.theme) differ.add('theme');
  return differ;
}
