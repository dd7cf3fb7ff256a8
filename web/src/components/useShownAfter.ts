import { useEffect, useState } from 'react';

/**
 * True once `on` has held for `delayMs`. A busy mark for work that ends sooner is never drawn:
 * an animated one has the page redrawn every frame for as long as it shows, and on a till
 * without a graphics card that takes the processor from the very work it stands for.
 */
export function useShownAfter(on: boolean, delayMs: number): boolean {
  const [shown, setShown] = useState(false);
  useEffect(() => {
    if (!on) return undefined;
    const timer = setTimeout(() => setShown(true), delayMs);
    return () => {
      clearTimeout(timer);
      setShown(false);
    };
  }, [on, delayMs]);
  return on && shown;
}
