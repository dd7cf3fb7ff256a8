import { lazy, Suspense, useEffect, useReducer, type ComponentType } from 'react';
import { ErrorBoundary } from '../ErrorBoundary';
import type { AssistantParts } from '@/components/frame/assistantSlot';

type AssistantModule = { posAssistant: AssistantParts };

/** How long after a failed load of the assistant's code it is tried again, online or not. */
export const ASSISTANT_RETRY_MS = 30_000;

const Nothing = () => null;

/**
 * The assistant's parts, loaded with the first screen that shows them, never with the PIN
 * screen. A load that fails (offline, a chunk gone after an update) leaves their places empty
 * and is tried again when the page is back online or a while later, never taking the screen
 * around them down.
 */
export function makeLazyAssistant(load: () => Promise<AssistantModule>): AssistantParts {
  let pending: Promise<AssistantModule> | null = null;
  // One load shared by both parts; a failed one is forgotten so the next attempt loads again.
  const loadOnce = () =>
    (pending ??= load().catch((error: unknown) => {
      pending = null;
      throw error;
    }));

  function part<P extends object>(pick: (parts: AssistantParts) => ComponentType<P>): ComponentType<P> {
    // One lazy component for every mount, so a screen that mounts the part again draws it at once.
    // A lazy component keeps its first failure for good: a failed one is replaced at the retry.
    const fresh = () =>
      lazy(async () => {
        try {
          return { default: pick((await loadOnce()).posAssistant) };
        } catch {
          // Answered here, not thrown at the page: nothing is wrong with the screen.
          fail();
          return { default: Nothing as ComponentType<P> };
        }
      });
    let Loaded = fresh();
    let attempt = 0;
    let failed = false;
    const shown = new Set<() => void>();
    const redraw = () => shown.forEach((draw) => draw());
    function fail() {
      if (failed) return;
      failed = true;
      redraw();
      const again = () => {
        clearTimeout(timer);
        window.removeEventListener('online', again);
        Loaded = fresh();
        attempt += 1;
        failed = false;
        redraw();
      };
      const timer = setTimeout(again, ASSISTANT_RETRY_MS);
      window.addEventListener('online', again);
    }

    return function AssistantPart(props: P) {
      const [, draw] = useReducer((n: number) => n + 1, 0);
      useEffect(() => {
        shown.add(draw);
        return () => void shown.delete(draw);
      }, []);
      if (failed) return null;
      return (
        // A part that fails to draw keeps it to itself: its place stays empty and the till goes on.
        <ErrorBoundary key={attempt} fallback={null} onError={fail}>
          <Suspense fallback={null}>
            <Loaded {...props} />
          </Suspense>
        </ErrorBoundary>
      );
    };
  }

  return { Slot: part((parts) => parts.Slot), Toggle: part((parts) => parts.Toggle) };
}

export const lazyAssistant: AssistantParts = makeLazyAssistant(() => import('./AssistantSlot'));
