// Start-up, in order: zod without code generation (the policy forbids eval), the HTTP client,
// the persisted stores, the realtime client, translations, then the interface.
import './app/startup/zod';
import '@/api/client';
import '@/stores/serverConfig';
import '@/stores/theme';
import '@/realtime/client';
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { App } from '@/app/App';
import { initTranslations } from '@/app/i18n/i18n';

initTranslations();

const container = document.getElementById('root');
if (container) {
  createRoot(container).render(
    <StrictMode>
      <App />
    </StrictMode>,
  );
}
