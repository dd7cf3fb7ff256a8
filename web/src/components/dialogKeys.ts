import type { KeyboardEvent } from 'react';

/**
 * Keys typed inside a dialog belong to the dialog: Enter on one of its buttons presses that
 * button only and must not also reach the app-wide Enter shortcut (which would open checkout
 * behind an open dialog). Escape cancels.
 */
export function dialogKeyDown(onCancel: () => void) {
  return (event: KeyboardEvent) => {
    if (event.key === 'Enter') event.stopPropagation();
    if (event.key === 'Escape') {
      event.stopPropagation();
      onCancel();
    }
  };
}
