// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { formatDate, formatDateTime, formatMoney } from './format';

describe('formatMoney', () => {
  it.each([
    [1234.5, undefined, '$1,234.50'],
    [5, 'EUR', '€5.00'],
    [-3, 'USD', '-$3.00'],
    [10, 'EURO', '$10.00'],
    [0.005, 'USD', '$0.01'],
    [1000000, 'JPY', '¥1,000,000'],
  ])('formats %s in %s as %s', (amount, currency, expected) => {
    expect(formatMoney(amount, currency)).toBe(expected);
  });
});

describe('date formatting', () => {
  it('returns a text that is no date unchanged', () => {
    expect(formatDate('not a date')).toBe('not a date');
    expect(formatDateTime('')).toBe('');
  });

  it('formats a real date in the host locale', () => {
    const iso = '2026-12-16T10:15:00Z';
    expect(formatDateTime(iso)).toBe(new Date(iso).toLocaleString());
    expect(formatDate(iso)).toBe(new Date(iso).toLocaleDateString());
  });
});
