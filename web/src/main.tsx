// Start-up of the core bundle, in this order, before anything is drawn.
// 1. The operator's last input, the HTTP client and the PIN screen's roster, before the rest is evaluated.
import './startFirst';
import { StrictMode } from 'react';
import { flushSync } from 'react-dom';
import { createRoot } from 'react-dom/client';
import { fetchLaterChunks } from '@/app/boot/fetchLater';
import { PageRoot } from '@/app/boot/PageRoot';
import { languageFromCookie } from '@/app/i18n/cookies';
import { applyDocumentLanguage } from '@/app/i18n/documentLanguage';
import { startTelemetry } from '@/telemetry/telemetry';
// 2. The persisted stores read themselves back as their modules load.
import '@/stores/serverConfig';
import '@/stores/settings';
import '@/stores/theme';
import { replayWhenAccountKnown } from '@/stores/user';
import '@/app/styles/theme.css';
import '@/app/styles/surfaces.css';
// The style sheets of the views beyond the PIN screen come with the core one: their chunk is
// fetched ahead of running and carries none of its own.
import '@/app/toaster.css';
import '@/app/boot/SignInWaiting.css';

const container = document.getElementById('root');
replayWhenAccountKnown();
// 3. The page's language and direction; the translations load with the views beyond the PIN screen.
applyDocumentLanguage(languageFromCookie());
// 4. Telemetry (nothing runs without a key).
startTelemetry();

// 5. Render when the page has its root element.
if (container) {
  // Drawn, with its effects run, in this task rather than in one of its own after the browser has
  // painted the placeholder frame.
  const root = createRoot(container);
  flushSync(() => root.render(
    <StrictMode>
      <PageRoot />
    </StrictMode>,
  ));
}
// 6. The chunks the page runs after the PIN screen's first screen, fetched now.
fetchLaterChunks();
