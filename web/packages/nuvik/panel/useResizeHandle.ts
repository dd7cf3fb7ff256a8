import { useEffect, useRef, type MouseEvent as ReactMouseEvent } from 'react';
import { useNuvikSettingsStore } from '../state/settingsStore';

/** Dragging the panel's left edge: the width is the window's width less the pointer's x (clamped by the store). */
export function useResizeHandle() {
  const release = useRef<(() => void) | null>(null);
  useEffect(() => () => release.current?.(), []);

  return (event: ReactMouseEvent) => {
    if (event.button !== 0) return;
    event.preventDefault();
    const body = document.body.style;
    const before = { cursor: body.cursor, userSelect: body.userSelect };
    body.cursor = 'col-resize';
    body.userSelect = 'none';
    const move = (e: MouseEvent) => useNuvikSettingsStore.getState().setPanelWidth(window.innerWidth - e.clientX);
    const up = () => release.current?.();
    release.current = () => {
      window.removeEventListener('mousemove', move);
      window.removeEventListener('mouseup', up);
      body.cursor = before.cursor;
      body.userSelect = before.userSelect;
      release.current = null;
    };
    window.addEventListener('mousemove', move);
    window.addEventListener('mouseup', up);
  };
}
