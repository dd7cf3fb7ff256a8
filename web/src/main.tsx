// Start-up of the core bundle, in this order, before anything is drawn.
import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { apiClient } from '@/api/client';
import { installReplayTriggers } from '@/api/localFirst/triggers';
import { setAccountSource } from '@/api/localFirst/account';
import { createQueryClient } from '@/api/queryClient';
import { App } from '@/app/App';
import { firstGateView } from '@/app/boot/gateView';
import { initTranslations } from '@/app/i18n/i18n';
import { installLastInput } from '@/session/lastInput';
import { requestRosterEarly } from '@/session/rosterRequest';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { startTelemetry } from '@/telemetry/telemetry';
// 2. The persisted stores read themselves back as their modules load.
import '@/stores/serverConfig';
import '@/stores/settings';
import '@/stores/theme';
import { currentAccountId, currentBusinessId, replayWhenAccountKnown } from '@/stores/user';
// 3. The one realtime client; it connects on the first subscription.
import '@/realtime/client';

// The operator whose auto-logout minutes ran out while the program was closed signs in again.
installLastInput();

// 1. The HTTP client for "pos", wrapped by the result adapter, with the replay triggers; the
// layer's cached answers and queued writes belong to the account signed in.
setAccountSource(currentAccountId, currentBusinessId);
installReplayTriggers(apiClient);
// The PIN screen's roster leaves now, ahead of the rest of start-up and of the first render.
const container = document.getElementById('root');
const { locationId } = useTerminalContextStore.getState();
if (container && firstGateView() === 'pin' && locationId !== null) requestRosterEarly(locationId);
replayWhenAccountKnown();
// 4. Translations.
const i18n = initTranslations();
// 5. Telemetry (nothing runs without a key).
startTelemetry();
// 6. The query cache: one retry, 30 s freshness.
const queryClient = createQueryClient();

// 7. Render when the page has its root element.
if (container) {
  // Drawn, with its effects run, in this task rather than in one of its own after the browser has
  // painted the placeholder frame.
  const root = createRoot(container);
  flushSync(() => root.render(
    <StrictMode>
      <App queryClient={queryClient} i18n={i18n} />
    </StrictMode>,
  ));
}
