import { lazy, Suspense } from 'react';
import type { AssistantParts } from '@/components/frame/assistantSlot';

// The assistant's code (its panel, the markdown renderer, its stores) loads with the first
// screen that shows it, never with the PIN screen; until then its places stay empty.
const load = () => import('./AssistantSlot');
const LazySlot = lazy(async () => ({ default: (await load()).posAssistant.Slot }));
const LazyToggle = lazy(async () => ({ default: (await load()).posAssistant.Toggle }));

function Slot({ userId }: { userId: number }) {
  return (
    <Suspense fallback={null}>
      <LazySlot userId={userId} />
    </Suspense>
  );
}

function Toggle() {
  return (
    <Suspense fallback={null}>
      <LazyToggle />
    </Suspense>
  );
}

export const lazyAssistant: AssistantParts = { Slot, Toggle };
