import { useEffect, useState } from 'react';
import { isActive, type KdsOrder } from './kdsOrder';

function typingTarget(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && (target.tagName === 'INPUT' || target.tagName === 'SELECT' || target.tagName === 'TEXTAREA' || target.isContentEditable);
}

const CONTROLS = 'button, a[href], summary, [role="button"], [role="link"], [role="checkbox"], [role="switch"], [role="tab"], [role="menuitem"], [role="option"]';

/** A focused control that Enter or Space presses itself (a ticket's button, the assistant's Allow). */
function pressableTarget(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest(CONTROLS) !== null;
}

/**
 * Keys over the whole document: 1-9 bump by position, Enter or Space the selected active ticket,
 * arrows move the selection among the active tickets. Answers the selection index. A held key
 * moves a ticket one step (its repeats are ignored), and Enter or Space on a focused control is
 * left to that control.
 */
export function useKdsKeyboard(orders: readonly KdsOrder[], bump: (order: KdsOrder) => void): number {
  const [selected, setSelected] = useState(0);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      // Enter here is the kitchen's, never the app-wide "open checkout": it stops at the document,
      // before the window's listeners, with tickets or without, on a control or not.
      if (event.key === 'Enter') event.stopPropagation();
      if (orders.length === 0 || typingTarget(event.target) || typingTarget(document.activeElement)) return;
      const active = orders.filter(isActive);
      if (/^[1-9]$/.test(event.key)) {
        if (event.repeat) return;
        const order = orders[Number(event.key) - 1];
        if (order) bump(order);
        return;
      }
      switch (event.key) {
        case 'Enter':
        case ' ': {
          if (pressableTarget(event.target)) return;
          event.preventDefault();
          if (event.repeat) return;
          const order = active[selected] ?? active[0];
          if (order) bump(order);
          return;
        }
        case 'ArrowRight':
        case 'ArrowDown':
          event.preventDefault();
          setSelected((index) => Math.max(0, Math.min(index + 1, active.length - 1)));
          return;
        case 'ArrowLeft':
        case 'ArrowUp':
          event.preventDefault();
          setSelected((index) => Math.max(0, index - 1));
          return;
        default:
      }
    };
    document.addEventListener('keydown', onKey);
    return () => document.removeEventListener('keydown', onKey);
  }, [orders, bump, selected]);
  return selected;
}
