import { useEffect, useState } from 'react';
import { isActive, type KdsOrder } from './kdsOrder';

function typingTarget(target: EventTarget | null): boolean {
  return target instanceof HTMLElement && (target.tagName === 'INPUT' || target.tagName === 'SELECT' || target.tagName === 'TEXTAREA' || target.isContentEditable);
}

/**
 * Keys over the whole window: 1-9 bump by position, Enter or Space the selected active ticket,
 * arrows move the selection among the active tickets. Answers the selection index.
 */
export function useKdsKeyboard(orders: readonly KdsOrder[], bump: (order: KdsOrder) => void): number {
  const [selected, setSelected] = useState(0);
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (orders.length === 0 || typingTarget(event.target) || typingTarget(document.activeElement)) return;
      const active = orders.filter(isActive);
      if (/^[1-9]$/.test(event.key)) {
        const order = orders[Number(event.key) - 1];
        if (order) bump(order);
        return;
      }
      switch (event.key) {
        case 'Enter':
        case ' ': {
          event.preventDefault();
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
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [orders, bump, selected]);
  return selected;
}
