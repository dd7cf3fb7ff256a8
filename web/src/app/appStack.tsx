// Everything the page needs beyond the PIN screen, in a chunk of its own: the router, the query
// cache, the translations and the realtime client, with the views behind them.
import { createQueryClient } from '@/api/queryClient';
import { App } from './App';
import { initTranslations } from './i18n/i18n';
// The one realtime client; it connects on the first subscription.
import '@/realtime/client';

const i18n = initTranslations();
// The query cache: one retry, 30 s freshness.
const queryClient = createQueryClient();

export function AppStack() {
  return <App queryClient={queryClient} i18n={i18n} />;
}
