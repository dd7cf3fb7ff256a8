// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { resolveShortcut, type ShortcutKey } from './shortcuts';

const key = (k: string, extra: Partial<ShortcutKey> = {}): ShortcutKey => ({
  key: k,
  ctrlKey: false,
  metaKey: false,
  typing: false,
  ...extra,
});
const emptyCart = { lineCount: 0 };
const cartWithLines = { lineCount: 2, orderId: 'local-1', serverOrderId: 57 };

describe('resolveShortcut', () => {
  it.each([
    ['Ctrl+K while typing', key('k', { ctrlKey: true, typing: true }), emptyCart, { kind: 'toggle-palette' }],
    ['Cmd+Shift+K', key('K', { metaKey: true }), emptyCart, { kind: 'toggle-palette' }],
    ['plain K', key('k'), emptyCart, null],
    ['F1 while typing', key('F1', { typing: true }), emptyCart, { kind: 'open-help' }],
    ['F2 with no order', key('F2'), emptyCart, { kind: 'navigate', path: '/discount/current' }],
    ['F2 with a server order', key('F2'), cartWithLines, { kind: 'navigate', path: '/discount/57' }],
    ['F3 with a local order', key('F3'), { lineCount: 1, orderId: 'o 1' }, { kind: 'navigate', path: '/refund/o%201' }],
    ['Enter with lines', key('Enter'), cartWithLines, { kind: 'navigate', path: '/payment' }],
    ['Enter while typing', key('Enter', { typing: true }), cartWithLines, null],
    ['Enter on a focused button', key('Enter', { onControl: true }), cartWithLines, null],
    ['Enter another handler took', key('Enter', { handled: true }), cartWithLines, null],
    ['Enter with an empty cart', key('Enter'), emptyCart, null],
    ['Escape while typing', key('Escape', { typing: true }), emptyCart, { kind: 'close-overlays' }],
  ])('%s', (_name, event, cart, expected) => {
    expect(resolveShortcut(event, cart)).toEqual(expected);
  });
});
