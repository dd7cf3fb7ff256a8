// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { inferMode } from '../modes/inferMode';

describe('inferMode', () => {
  it.each([
    ['please update the price of latte', 'ask', 'agent'],
    ['how much did we sell this week', 'ask', 'analyst'],
    ['where do I find refunds', 'ask', 'support'],
    ['hello', 'analyst', 'analyst'],
    ['', 'support', 'support'],
    ['  ?!  ', 'agent', 'agent'],
    ['show top 5 items', 'ask', 'analyst'],
    ['Bottom 10 sellers', 'ask', 'analyst'],
    ['top sellers', 'ask', 'ask'],
    ['add-on sales', 'ask', 'agent'],
    ['Summarize today', 'ask', 'analyst'],
    ['summary of today', 'support', 'support'],
    ['what happened last month', 'ask', 'analyst'],
    ['next  quarter plans', 'ask', 'analyst'],
    ['the months ahead', 'ask', 'ask'],
    ['REFUND order 12', 'ask', 'agent'],
    ['refunds this year', 'ask', 'analyst'],
    ['How do I print a receipt?', 'ask', 'support'],
    ['sales margin, how do I raise it', 'ask', 'analyst'],
    ['what is this $ figure', 'ask', 'support'],
  ] as const)('"%s" with fallback %s is %s', (text, fallback, mode) => {
    expect(inferMode(text, fallback)).toBe(mode);
  });
});
