// The app-wide keyboard shortcuts, as a pure decision so the listener stays trivial.

export type ShortcutAction =
  | { kind: 'toggle-palette' }
  | { kind: 'open-help' }
  | { kind: 'navigate'; path: string }
  | { kind: 'close-overlays' };

export interface ShortcutKey {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  /** The event's target is an input, a text area or an editable element. */
  typing: boolean;
  /** A control (a button, a tile, a link, a field…) has the focus, so Enter is its own. */
  onControl?: boolean;
  /** Something on the way already acted on the key. */
  handled?: boolean;
}

export interface CartForShortcuts {
  lineCount: number;
  serverOrderId?: string | number | null;
  orderId?: string | number | null;
}

function currentOrderId(cart: CartForShortcuts): string {
  const id = cart.serverOrderId ?? cart.orderId;
  return id === null || id === undefined || id === '' ? 'current' : String(id);
}

export function resolveShortcut(event: ShortcutKey, cart: CartForShortcuts): ShortcutAction | null {
  if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'k') return { kind: 'toggle-palette' };
  if (event.key === 'F1') return { kind: 'open-help' };
  if (event.key === 'F2') return { kind: 'navigate', path: `/discount/${encodeURIComponent(currentOrderId(cart))}` };
  if (event.key === 'F3') return { kind: 'navigate', path: `/refund/${encodeURIComponent(currentOrderId(cart))}` };
  // Enter presses whatever has the focus; it charges only when nothing does.
  if (event.key === 'Enter' && !event.typing && !event.onControl && !event.handled && cart.lineCount > 0) {
    return { kind: 'navigate', path: '/payment' };
  }
  if (event.key === 'Escape') return { kind: 'close-overlays' };
  return null;
}

export function isTypingTarget(target: EventTarget | null): boolean {
  if (!(target instanceof HTMLElement)) return false;
  return target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement || target.isContentEditable;
}

/** Whether the key went to a focused element rather than to the page itself. */
export function isFocusedControl(target: EventTarget | null): boolean {
  return target instanceof Element && target !== document.body && target !== document.documentElement;
}
