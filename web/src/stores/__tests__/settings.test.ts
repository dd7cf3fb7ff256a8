import { beforeEach, describe, expect, it } from 'vitest';
import { applyServerSettings } from '../serverSettings';
import { defaultSettings, profileFeatures, useSettingsStore } from '../settings';
import { normalizeTheme, useThemeStore } from '../theme';

const settings = () => useSettingsStore.getState();

beforeEach(() => {
  localStorage.clear();
  settings().reset();
  useThemeStore.getState().setTheme('dark');
});

async function loadStored(state: object) {
  localStorage.setItem('pos-settings', JSON.stringify({ state, version: 0 }));
  await useSettingsStore.persist.rehydrate();
}

describe('settings merge on load', () => {
  it('reads an unknown profile as retail with the stored switches on top', async () => {
    await loadStored({ businessProfile: 'bakery', features: { tips: true } });
    expect(settings().businessProfile).toBe('retail');
    expect(settings().features).toEqual({ ...profileFeatures('retail'), tips: true });
  });

  it('fills missing nested members from the defaults', async () => {
    await loadStored({ printer: { name: 'Front' }, taxRate: 7 });
    expect(settings().kdsHardware).toEqual(defaultSettings().kdsHardware);
    expect(settings().printer).toEqual({ ...defaultSettings().printer, name: 'Front' });
    expect(settings().taxRate).toBe(7); // stored values are not limited again
  });

  it('gives a missing switch its profile default', async () => {
    await loadStored({ businessProfile: 'restaurant', features: { tables: false } });
    expect(settings().features).toEqual({ ...profileFeatures('restaurant'), tables: false });
  });
});

describe('settings setters', () => {
  it.each([
    [7, 5], [0, 1], [2.6, 3], [Number.NaN, 1],
  ])('setPrinter copies %s stores %s', (copies, stored) => {
    settings().setPrinter({ copies });
    expect(settings().printer.copies).toBe(stored);
  });

  it('setPrinter without copies keeps them', () => {
    settings().setPrinter({ copies: 4 });
    settings().setPrinter({ name: 'Bar' });
    expect(settings().printer).toMatchObject({ copies: 4, name: 'Bar', transport: 'windows' });
  });

  it.each([
    [2000, 1440], [Number.NaN, 0], [-3, 0], [12.4, 12], [0, 0],
  ])('setAutoLogoutMinutes %s stores %s', (minutes, stored) => {
    settings().setAutoLogoutMinutes(minutes);
    expect(settings().autoLogoutMinutes).toBe(stored);
  });

  it.each([
    [1.5, 1], [-0.2, 0], [Number.POSITIVE_INFINITY, 0], ['0.1' as unknown as number, 0], [0.0825, 0.0825],
  ])('setTaxRate %s stores %s', (rate, stored) => {
    settings().setTaxRate(rate);
    expect(settings().taxRate).toBe(stored);
  });

  it('limits each tip preset to 0..1', () => {
    settings().setTipPresets([0.1, 1.5, -0.2]);
    expect(settings().tipPresets).toEqual([0.1, 1, 0]);
  });

  it('resets the switches with the profile and lets setFeatures override them', () => {
    settings().setFeature('tables', false);
    settings().setBusinessProfile('restaurant');
    expect(settings().features.tables).toBe(true);
    settings().setFeatures({ tables: false });
    expect(settings().features).toEqual({ ...profileFeatures('restaurant'), tables: false });
    settings().setBusinessProfile('bakery');
    expect(settings().features).toEqual({});
  });

  it('reset gives fresh copies of the nested records', () => {
    settings().setBusiness({ name: 'Cafe' });
    settings().reset();
    settings().setBusiness({ phone: '1' });
    expect(defaultSettings().business).toEqual({ name: 'My Business', address: '', phone: '' });
  });
});

describe('server settings overlay', () => {
  it('applies only the members the reply holds', () => {
    settings().setBusinessProfile('restaurant');
    useThemeStore.getState().setTheme('aurora');
    applyServerSettings({ receiptFooter: 'See you' });
    expect(settings().businessProfile).toBe('restaurant');
    expect(settings().features.tables).toBe(true);
    expect(useThemeStore.getState().theme).toBe('aurora');
    expect(settings().receiptFooter).toBe('See you');
  });

  it('applies profile, switches, footer and theme in order, ignoring unknown switches', () => {
    applyServerSettings({
      businessProfile: 'quick_service', features: { kitchenDisplay: false, bogus: true, tips: 'yes' },
      receiptFooter: '', theme: 'sepia',
    });
    expect(settings().features).toEqual({ ...profileFeatures('quick_service'), kitchenDisplay: false });
    expect(settings().receiptFooter).toBe('');
    expect(useThemeStore.getState().theme).toBe('dark');
  });

  it.each([[undefined], [null], ['text'], [[1]]])('ignores a reply of %s', (reply) => {
    applyServerSettings(reply);
    expect(settings().features).toEqual(profileFeatures('retail'));
  });
});

describe('theme', () => {
  it.each([
    ['slate', 'slate'], ['light', 'light'], ['sepia', 'dark'], [undefined, 'dark'], [42, 'dark'], ['Light', 'dark'],
  ])('normalizeTheme(%s) is %s', (value, theme) => {
    expect(normalizeTheme(value)).toBe(theme);
  });

  it.each([
    ['midnight', 'light'], ['light', 'dark'], ['dark', 'light'],
  ])('toggleTheme from %s gives %s', (from, to) => {
    useThemeStore.getState().setTheme(from);
    useThemeStore.getState().toggleTheme();
    expect(useThemeStore.getState().theme).toBe(to);
  });

  it('loads a stored unknown theme as dark', async () => {
    localStorage.setItem('theme-store', JSON.stringify({ state: { theme: 'neon' }, version: 0 }));
    await useThemeStore.persist.rehydrate();
    expect(useThemeStore.getState().theme).toBe('dark');
  });
});
