import { useEffect, useRef, useState, type RefObject } from 'react';

/** Tiles drawn at first and added each time the end of the drawn ones comes near the screen. */
export const TILES_AT_ONCE = 48;

/**
 * How many of `total` tiles to draw: a screenful and a margin, growing as the operator scrolls
 * towards the end, so a catalogue of thousands costs what one screen does. Back to one batch
 * whenever `resetKey` (the filter) changes. Where the page cannot tell what is on screen, all are drawn.
 */
export function useShownCount(total: number, resetKey: string, scroller: RefObject<HTMLElement | null>): { count: number; sentinel: RefObject<HTMLDivElement | null> } {
  const canWatch = typeof IntersectionObserver !== 'undefined';
  const [limit, setLimit] = useState({ key: resetKey, count: TILES_AT_ONCE });
  const sentinel = useRef<HTMLDivElement | null>(null);
  const current = limit.key === resetKey ? limit.count : TILES_AT_ONCE;
  const count = canWatch ? Math.min(total, current) : total;

  // A new filter starts from its first tiles, at the top (its count restarts as its key changes).
  useEffect(() => {
    scroller.current?.scrollTo?.({ top: 0 });
  }, [resetKey, scroller]);

  useEffect(() => {
    const mark = sentinel.current;
    if (!canWatch || !mark || count >= total) return undefined;
    const watcher = new IntersectionObserver(
      (entries) => {
        if (entries.some((entry) => entry.isIntersecting)) {
          setLimit((last) => ({ key: resetKey, count: (last.key === resetKey ? last.count : TILES_AT_ONCE) + TILES_AT_ONCE }));
        }
      },
      // Drawn a screen ahead, so scrolling never meets an empty stretch.
      { root: scroller.current, rootMargin: '0px 0px 100% 0px' },
    );
    watcher.observe(mark);
    return () => watcher.disconnect();
  }, [canWatch, count, total, resetKey, scroller]);

  return { count, sentinel };
}
