import { createPersistedStore } from './persist';
import { isRecord } from '@/lib/records';

export type BusinessProfile = 'retail' | 'restaurant' | 'quick_service';
export const BUSINESS_PROFILES: readonly BusinessProfile[] = ['retail', 'restaurant', 'quick_service'];

export interface FeatureFlags {
  tables: boolean;
  kitchenDisplay: boolean;
  modifiers: boolean;
  combos: boolean;
  tips: boolean;
  giftCards: boolean;
  customers: boolean;
  inventory: boolean;
  cashDrawer: boolean;
}
export type FeatureName = keyof FeatureFlags;

export interface PrinterSettings {
  name: string;
  copies: number;
  cashDrawerKick: boolean;
  drawerPin: number;
  transport: 'windows' | 'serial' | 'network';
  serialPort: string;
  serialBaudRate: number;
  networkHost: string;
  networkPort: number;
}

export interface KdsHardwareSettings {
  transport: 'none' | 'serial' | 'network';
  serialPort: string;
  serialBaudRate: number;
  networkHost: string;
  networkPort: number;
}

export interface BusinessDetails {
  name: string;
  address: string;
  phone: string;
}

export interface PosSettings {
  taxRate: number;
  tipPresets: number[];
  currency: string;
  receiptFooter: string;
  /** A profile word; a word outside the three is kept as given and turns every switch off. */
  businessProfile: BusinessProfile | string;
  features: Partial<FeatureFlags>;
  printer: PrinterSettings;
  business: BusinessDetails;
  kdsHardware: KdsHardwareSettings;
  autoLogoutMinutes: number;
  speedMode: boolean;
  barMode: boolean;
  quickAccessSidebar: boolean;
  kdsStation: string;
}

export interface SettingsActions {
  setTaxRate: (rate: number) => void;
  setTipPresets: (presets: number[]) => void;
  setReceiptFooter: (footer: string) => void;
  setBusinessProfile: (profile: string) => void;
  setFeature: (name: FeatureName, on: boolean) => void;
  setFeatures: (partial: Partial<FeatureFlags>) => void;
  setPrinter: (partial: Partial<PrinterSettings>) => void;
  setBusiness: (partial: Partial<BusinessDetails>) => void;
  setKdsHardware: (partial: Partial<KdsHardwareSettings>) => void;
  setAutoLogoutMinutes: (minutes: number) => void;
  setSpeedMode: (on: boolean) => void;
  setBarMode: (on: boolean) => void;
  setQuickAccessSidebar: (on: boolean) => void;
  setKdsStation: (station: string) => void;
  reset: () => void;
}

const PROFILE_FEATURES: Record<BusinessProfile, FeatureFlags> = {
  retail: {
    tables: false, kitchenDisplay: false, modifiers: false, combos: false, tips: false,
    giftCards: true, customers: true, inventory: true, cashDrawer: true,
  },
  restaurant: {
    tables: true, kitchenDisplay: true, modifiers: true, combos: true, tips: true,
    giftCards: true, customers: true, inventory: true, cashDrawer: true,
  },
  quick_service: {
    tables: false, kitchenDisplay: true, modifiers: true, combos: true, tips: true,
    giftCards: true, customers: true, inventory: true, cashDrawer: true,
  },
};

export function isBusinessProfile(value: unknown): value is BusinessProfile {
  return typeof value === 'string' && (BUSINESS_PROFILES as readonly string[]).includes(value);
}

/** A fresh copy of a profile's default switches; no switch at all for an unknown word. */
export function profileFeatures(profile: unknown): Partial<FeatureFlags> {
  return isBusinessProfile(profile) ? { ...PROFILE_FEATURES[profile] } : {};
}

export function defaultSettings(): PosSettings {
  return {
    taxRate: 0.08,
    tipPresets: [0.1, 0.15, 0.18, 0.2],
    currency: 'USD',
    receiptFooter: 'Thank you for your purchase!',
    businessProfile: 'retail',
    features: profileFeatures('retail'),
    printer: {
      name: 'Default', copies: 1, cashDrawerKick: true, drawerPin: 2, transport: 'windows',
      serialPort: '', serialBaudRate: 9600, networkHost: '', networkPort: 9100,
    },
    business: { name: 'My Business', address: '', phone: '' },
    kdsHardware: { transport: 'none', serialPort: '', serialBaudRate: 9600, networkHost: '', networkPort: 9000 },
    autoLogoutMinutes: 10,
    speedMode: false,
    barMode: false,
    quickAccessSidebar: true,
    kdsStation: 'all',
  };
}

function clamp(value: number, low: number, high: number, fallback: number): number {
  return Number.isFinite(value) ? Math.min(high, Math.max(low, value)) : fallback;
}

function overlay<T extends object>(base: T, stored: unknown): T {
  return isRecord(stored) ? { ...base, ...stored } : base;
}

/** Stored settings over the defaults: nested records merged member by member, switches over the profile's. */
export function mergeSettings(stored: unknown, current: PosSettings & SettingsActions): PosSettings & SettingsActions {
  const saved = isRecord(stored) ? stored : {};
  const defaults = defaultSettings();
  const profile = isBusinessProfile(saved.businessProfile) ? saved.businessProfile : defaults.businessProfile;
  return {
    ...current,
    ...saved,
    businessProfile: profile,
    printer: overlay(defaults.printer, saved.printer),
    business: overlay(defaults.business, saved.business),
    kdsHardware: overlay(defaults.kdsHardware, saved.kdsHardware),
    features: overlay(profileFeatures(profile), saved.features),
  };
}

type SettingsState = PosSettings & SettingsActions;

function dataOf(state: SettingsState): PosSettings {
  const { taxRate, tipPresets, currency, receiptFooter, businessProfile, features, printer, business,
    kdsHardware, autoLogoutMinutes, speedMode, barMode, quickAccessSidebar, kdsStation } = state;
  return { taxRate, tipPresets, currency, receiptFooter, businessProfile, features, printer, business,
    kdsHardware, autoLogoutMinutes, speedMode, barMode, quickAccessSidebar, kdsStation };
}

export const useSettingsStore = createPersistedStore<SettingsState, PosSettings>(
  (set) => ({
    ...defaultSettings(),
    setTaxRate: (rate) => set({ taxRate: clamp(rate, 0, 1, 0) }),
    setTipPresets: (presets) => set({ tipPresets: presets.map((p) => clamp(p, 0, 1, 0)) }),
    setReceiptFooter: (footer) => set({ receiptFooter: footer }),
    setBusinessProfile: (profile) => set({ businessProfile: profile, features: profileFeatures(profile) }),
    setFeature: (name, on) => set((s) => ({ features: { ...s.features, [name]: on } })),
    setFeatures: (partial) => set((s) => ({ features: { ...s.features, ...partial } })),
    setPrinter: (partial) =>
      set((s) => {
        const next = { ...s.printer, ...partial };
        if ('copies' in partial) next.copies = Math.round(clamp(partial.copies as number, 1, 5, 1));
        return { printer: next };
      }),
    setBusiness: (partial) => set((s) => ({ business: { ...s.business, ...partial } })),
    setKdsHardware: (partial) => set((s) => ({ kdsHardware: { ...s.kdsHardware, ...partial } })),
    setAutoLogoutMinutes: (minutes) => set({ autoLogoutMinutes: Math.round(clamp(minutes, 0, 1440, 0)) }),
    setSpeedMode: (on) => set({ speedMode: on }),
    setBarMode: (on) => set({ barMode: on }),
    setQuickAccessSidebar: (on) => set({ quickAccessSidebar: on }),
    setKdsStation: (station) => set({ kdsStation: station }),
    reset: () => set(defaultSettings()),
  }),
  { name: 'pos-settings', version: 0, partialize: dataOf, merge: mergeSettings },
);
