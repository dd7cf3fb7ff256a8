import { isFeatureOn, type FeatureKey, type FeatureSwitches } from './features';

export interface CommandEntry {
  id: string;
  label: string;
  category: 'Navigate';
  path: string;
  feature?: FeatureKey;
}

type Row = [id: string, label: string, path: string, feature?: FeatureKey];

function rows(businessProfile: string | undefined): Row[] {
  return [
    ['nav-pos', 'Go to Terminal', '/'],
    ['nav-menu', businessProfile === 'retail' ? 'Go to Products' : 'Go to Menu Items', '/menu'],
    ['nav-orders', 'Go to Orders', '/orders'],
    ['nav-tables', 'Go to Tables', '/tables', 'tables'],
    ['nav-combos', 'Go to Combos', '/combos', 'combos'],
    ['nav-modifiers', 'Go to Modifiers', '/modifiers', 'modifiers'],
    ['nav-gift', 'Go to Gift Cards', '/gift-cards', 'giftCards'],
    ['nav-kds', 'Kitchen Display', '/kds', 'kitchenDisplay'],
    ['nav-customer', 'Customer Lookup', '/customer-lookup', 'customers'],
    ['nav-receipts', 'Receipts', '/receipts'],
    ['nav-day', 'Day Summary', '/day-summary'],
    ['nav-settings', 'Settings', '/settings'],
    ['nav-held', 'Held Orders', '/held-orders'],
    ['nav-cashdrop', 'Cash Drop / Paid Out', '/cash-drop', 'cashDrawer'],
    ['nav-close-session', 'Close Session', '/close-session'],
    ['nav-inventory', 'Inventory Management', '/inventory', 'inventory'],
    ['nav-products', 'Product Quick Edit', '/products/quick', 'inventory'],
    ['nav-override', 'Manager Actions', '/override'],
    ['nav-staff', 'Staff & Permissions', '/staff'],
  ];
}

/** The palette's entries for the current settings, filtered by the typed text (case ignored). */
export function paletteEntries(features: FeatureSwitches, businessProfile: string | undefined, search = ''): CommandEntry[] {
  const needle = search.toLowerCase();
  return rows(businessProfile)
    .map(([id, label, path, feature]): CommandEntry => ({ id, label, category: 'Navigate', path, feature }))
    .filter((entry) => isFeatureOn(features, entry.feature))
    .filter((entry) => entry.label.toLowerCase().includes(needle));
}

export const SHORTCUT_HELP_ROWS: ReadonlyArray<{ keys: string; label: string }> = [
  { label: 'Open command palette', keys: 'Cmd/Ctrl + K' },
  { label: 'Charge current order', keys: 'Enter' },
  { label: 'Close modal / cancel', keys: 'Esc' },
  { label: 'Show this help', keys: 'F1' },
  { label: 'Apply discount', keys: 'F2' },
  { label: 'Refund order', keys: 'F3' },
];
