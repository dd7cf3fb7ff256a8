import { describe, expect, it } from 'vitest';
import { shownPanelWidth } from '../slotWidth';

describe('shownPanelWidth', () => {
  it.each([
    // stored, window, shown
    [380, 1920, 380],
    [800, 1920, 800],
    [800, 1280, 712],
    [380, 1280, 380],
    [800, 800, 232],
    [320, 800, 232],
    [320, 1000, 320],
    [800, 1000.6, 432],
    [Number.NaN, 1280, 712],
  ])('stored %d in a %d px window shows %d px', (stored, windowWidth, shown) => {
    expect(shownPanelWidth(stored, windowWidth)).toBe(shown);
  });

  it('never leaves the panel narrower than its header, even in a window below the minimum', () => {
    expect(shownPanelWidth(800, 600)).toBe(232);
  });
});
