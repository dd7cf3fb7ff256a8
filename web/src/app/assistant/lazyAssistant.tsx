import { Component, lazy, Suspense, useEffect, useState, type ComponentType, type ReactNode } from 'react';
import type { AssistantParts } from '@/components/frame/assistantSlot';

type AssistantModule = { posAssistant: AssistantParts };

/** How long after a failed load of the assistant's code it is tried again, online or not. */
export const ASSISTANT_RETRY_MS = 30_000;

const Nothing = () => null;

/** Keeps an assistant that fails to draw to itself: its place stays empty and the till goes on. */
class Contained extends Component<{ onFailure: () => void; children: ReactNode }, { failed: boolean }> {
  override state = { failed: false };

  static getDerivedStateFromError() {
    return { failed: true };
  }

  override componentDidCatch() {
    this.props.onFailure();
  }

  override render() {
    return this.state.failed ? null : this.props.children;
  }
}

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
    return function AssistantPart(props: P) {
      const [failed, setFailed] = useState(false);
      // A lazy component keeps its first failure for good: each attempt gets its own. A load
      // that fails is answered here, not thrown at the page: nothing is wrong with the screen.
      const attempt = () =>
        lazy(async () => {
          try {
            return { default: pick((await loadOnce()).posAssistant) };
          } catch {
            setFailed(true);
            return { default: Nothing as ComponentType<P> };
          }
        });
      const [Loaded, setLoaded] = useState(attempt);
      useEffect(() => {
        if (!failed) return;
        const again = () => {
          setFailed(false);
          setLoaded(attempt);
        };
        const timer = setTimeout(again, ASSISTANT_RETRY_MS);
        window.addEventListener('online', again);
        return () => {
          clearTimeout(timer);
          window.removeEventListener('online', again);
        };
      }, [failed]);
      if (failed) return null;
      return (
        <Contained onFailure={() => setFailed(true)}>
          <Suspense fallback={null}>
            <Loaded {...props} />
          </Suspense>
        </Contained>
      );
    };
  }

  return { Slot: part((parts) => parts.Slot), Toggle: part((parts) => parts.Toggle) };
}

export const lazyAssistant: AssistantParts = makeLazyAssistant(() => import('./AssistantSlot'));
