// Start-up of the core bundle, in this order, before anything is drawn.
// 1. The operator's last input, the HTTP client and the PIN screen's roster, before the rest is evaluated.
import './startFirst';
import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { createQueryClient } from '@/api/queryClient';
import { App } from '@/app/App';
import { initTranslations } from '@/app/i18n/i18n';
import { startTelemetry } from '@/telemetry/telemetry';
// 2. The persisted stores read themselves back as their modules load.
import '@/stores/serverConfig';
import '@/stores/settings';
import '@/stores/theme';
import { replayWhenAccountKnown } from '@/stores/user';
// 3. The one realtime client; it connects on the first subscription.
import '@/realtime/client';

const container = document.getElementById('root');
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
