// Keys of the settings' feature switches that routes, palette entries and sidebar links name.
export type FeatureKey =
  | 'tables'
  | 'kitchenDisplay'
  | 'modifiers'
  | 'combos'
  | 'tips'
  | 'giftCards'
  | 'customers'
  | 'inventory'
  | 'cashDrawer';

export type FeatureSwitches = Partial<Record<FeatureKey, boolean>>;

/** An entry without a feature is always on; one with a feature only while it is true. */
export function isFeatureOn(features: FeatureSwitches, feature: FeatureKey | undefined): boolean {
  return feature === undefined || features[feature] === true;
}
