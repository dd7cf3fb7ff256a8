import { useSyncExternalStore } from 'react';

// What a screen needs beside the panel: the terminal's quick-access sidebar (72 px), two tile
// columns (240 px) and the current order at its narrowest (256 px).
export const PAGE_MIN_WIDTH = 568;
// Below this the panel's header no longer fits; the window itself is never narrower than 800.
export const PANEL_FLOOR_WIDTH = 232;

/**
 * The width the panel is drawn at: the stored width, but never so wide that the page beside it
 * falls below its minimum. The stored width is kept, so a window that grows again gets it back.
 */
export function shownPanelWidth(stored: number, windowWidth: number): number {
  const room = Math.max(PANEL_FLOOR_WIDTH, Math.floor(windowWidth) - PAGE_MIN_WIDTH);
  return Number.isFinite(stored) ? Math.min(stored, room) : room;
}

function subscribe(onChange: () => void): () => void {
  window.addEventListener('resize', onChange);
  return () => window.removeEventListener('resize', onChange);
}

/** The window's inner width, following every resize. */
export function useWindowWidth(): number {
  return useSyncExternalStore(subscribe, () => window.innerWidth);
}
