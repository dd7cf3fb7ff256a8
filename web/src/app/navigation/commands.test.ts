// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { paletteEntries } from './commands';
import type { FeatureSwitches } from './features';

const allOn: FeatureSwitches = {
  tables: true, kitchenDisplay: true, modifiers: true, combos: true, tips: true,
  giftCards: true, customers: true, inventory: true, cashDrawer: true,
};

describe('paletteEntries', () => {
  it('lists all nineteen entries with every feature on, the session close among them', () => {
    const entries = paletteEntries(allOn, 'restaurant');
    expect(entries).toHaveLength(19);
    expect(entries.find((e) => e.path === '/close-session')).toMatchObject({ label: 'Close Session', feature: undefined });
  });

  it.each([
    [allOn, 'go to', 7],
    [{ ...allOn, tables: false }, 'go to', 6],
    [allOn, 'GO TO', 7],
    [{}, '', 10],
    [allOn, 'zzz', 0],
  ])('with %o and search %j keeps %i entries', (features, search, count) => {
    expect(paletteEntries(features, 'restaurant', search)).toHaveLength(count);
  });

  it('names the menu entry after the business profile and hides switched-off features', () => {
    expect(paletteEntries({}, 'retail')[1]?.label).toBe('Go to Products');
    expect(paletteEntries({}, 'restaurant')[1]?.label).toBe('Go to Menu Items');
    expect(paletteEntries({ kitchenDisplay: false }, 'retail').some((e) => e.label === 'Kitchen Display')).toBe(false);
  });
});
