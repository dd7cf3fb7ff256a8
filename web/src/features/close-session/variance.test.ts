// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { shownVariance, varianceTone } from './variance';

describe('the variance shown while counting', () => {
  it.each([
    [120, '', -120, 'red'],
    [120, '120', 0, 'green'],
    [120, '120.5', 0.5, 'amber'],
    [80, '100', 20, 'amber'],
    [120, '-1', -120, 'red'],
    [120, 'abc', -120, 'red'],
    // 100 - 0.1 - 0.2 is 99.69999999999999 in binary; counted 99.70 is exactly right.
    [99.69999999999999, '99.7', 0, 'green'],
    [0.3, '0.1', -0.2, 'red'],
    // Paid out past the float: the drawer is 20 short, so counting nothing is 20 over.
    [-20, '0', 20, 'amber'],
    [-20, '', 20, 'amber'],
    [-20, '-20', 20, 'amber'],
    [-20.1, '-0', 20.1, 'amber'],
  ])('expected %d, counted %j: %d (%s)', (expected, input, variance, tone) => {
    expect(shownVariance(expected, input)).toBe(variance);
    expect(varianceTone(shownVariance(expected, input))).toBe(tone);
  });
});
