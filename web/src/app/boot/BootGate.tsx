import { useServerConfigStore } from '@/stores/serverConfig';
import { ServerChoiceScreen } from '../server-choice/ServerChoiceScreen';
import { SignedInPlaceholder } from './SignedInPlaceholder';

/** Chooses the top-level view from the stores on every render. */
export function BootGate() {
  const configured = useServerConfigStore((s) => s.configured);
  return configured ? <SignedInPlaceholder /> : <ServerChoiceScreen />;
}
