import { useEffect, useState, type ComponentType } from 'react';
import { loadOnce } from '@/lib/loadOnce';
import { PinLogin } from '@/session/PinLogin';
import { ErrorBoundary } from '../ErrorBoundary';
import { reportAndMaybeReload } from '../rootErrors';
import { ScreenSkeleton } from '../routes/ScreenSkeleton';
import { afterFirstScreen } from './afterFirstScreen';
import { useGateView } from './gateView';

/** The provider stack and the views beyond the PIN screen, loaded once; a failed load is not kept. */
export const loadAppStack = loadOnce(() => import('../appStack'));

type Loaded = { Stack: ComponentType } | { failed: unknown; onPin: boolean } | null;

/**
 * The stack once it has loaded. A failure on the PIN view waits for the next view to try again;
 * on any other view it goes to the error boundary, as a screen's failed chunk does.
 */
function StackSlot({ pin }: { pin: boolean }) {
  const [loaded, setLoaded] = useState<Loaded>(null);
  const ready = loaded !== null && 'Stack' in loaded;
  useEffect(() => {
    if (ready) return undefined;
    let live = true;
    loadAppStack().then((stack) => live && setLoaded({ Stack: stack.AppStack }), (failed: unknown) => live && setLoaded({ failed, onPin: pin }));
    return () => {
      live = false;
    };
  }, [ready, pin]);
  if (loaded !== null && 'Stack' in loaded) return <loaded.Stack />;
  // A failure on the PIN view is tried again on the next one, not shown there.
  if (loaded !== null && !pin && !loaded.onPin) throw loaded.failed;
  return pin ? null : <ScreenSkeleton />;
}

/**
 * The page's root. The PIN screen is drawn from the first render with nothing beyond its own
 * modules; the provider stack with the other views loads after its first screen (at once when the
 * page starts on another view). Each keeps its place beside the other: the PIN screen stays mounted
 * when the stack arrives, and the stack when the PIN screen goes.
 */
export function PageRoot() {
  const pin = useGateView() === 'pin';
  const [stackWanted, setStackWanted] = useState(!pin);
  useEffect(() => (stackWanted || !pin ? undefined : afterFirstScreen(() => setStackWanted(true))), [pin, stackWanted]);
  return (
    <>
      {pin && (
        <ErrorBoundary onError={reportAndMaybeReload}>
          <PinLogin />
        </ErrorBoundary>
      )}
      {(stackWanted || !pin) && (
        <ErrorBoundary onError={reportAndMaybeReload}>
          <StackSlot pin={pin} />
        </ErrorBoundary>
      )}
    </>
  );
}
