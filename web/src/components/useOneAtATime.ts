import { useCallback, useRef, useState } from 'react';

/**
 * Runs a screen's write one at a time: a second press while the first is saving does nothing.
 * `busy` turns on with the press itself; a mutation's own pending flag reaches the screen a task
 * later, after a quick second press could already have sent the write again.
 */
export function useOneAtATime() {
  const running = useRef(false);
  const [busy, setBusy] = useState(false);
  const exclusive = useCallback(
    <A extends unknown[]>(work: (...args: A) => Promise<void>) =>
      async (...args: A): Promise<void> => {
        if (running.current) return;
        running.current = true;
        setBusy(true);
        try {
          await work(...args);
        } finally {
          running.current = false;
          setBusy(false);
        }
      },
    [],
  );
  return { busy, exclusive };
}
