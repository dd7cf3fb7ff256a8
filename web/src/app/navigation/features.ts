import type { FeatureFlags, FeatureName } from '@/stores/settings';

// Routes, palette entries and sidebar links name the settings' feature switches.
export type FeatureKey = FeatureName;
export type FeatureSwitches = Partial<FeatureFlags>;

/** An entry without a feature is always on; one with a feature only while it is true. */
export function isFeatureOn(features: FeatureSwitches, feature: FeatureKey | undefined): boolean {
  return feature === undefined || features[feature] === true;
}
