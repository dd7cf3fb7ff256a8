import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import type { i18n as I18n } from 'i18next';
import { Suspense } from 'react';
import { I18nextProvider } from 'react-i18next';
import { BrowserRouter } from 'react-router';
import { AssistantProvider } from '@/components/frame/assistantSlot';
import { captureException } from '@/telemetry/telemetry';
import { lazyAssistant } from './assistant/lazyAssistant';
import { ShellGate } from './boot/ShellGate';
import { ErrorBoundary } from './ErrorBoundary';
import { reloadOnceAfterChunkFailure } from './navigation/reloadGuard';
import { ToasterHost } from './ToasterHost';
import './styles/theme.css';
import './styles/surfaces.css';

function reportAndMaybeReload(error: Error, componentStack: string) {
  captureException(error, { contexts: { react: { componentStack } }, tags: { surface: 'root-error-boundary' } });
  reloadOnceAfterChunkFailure(error);
}

/** The provider stack around the whole interface, outermost first. */
export function App({ queryClient, i18n }: { queryClient: QueryClient; i18n: I18n }) {
  return (
    <Suspense fallback={null}>
      <I18nextProvider i18n={i18n}>
        <QueryClientProvider client={queryClient}>
          <BrowserRouter>
            <ErrorBoundary onError={reportAndMaybeReload}>
              <AssistantProvider value={lazyAssistant}>
                <ShellGate />
              </AssistantProvider>
            </ErrorBoundary>
            {/* At the top, below the header: the screens' main buttons (Charge, Confirm Payment,
                Complete Order) sit at the bottom and on the right, and a toast never covers them. */}
            <ToasterHost richColors expand={false} position="top-center" offset={{ top: 72 }} mobileOffset={{ top: 72 }} />
          </BrowserRouter>
        </QueryClientProvider>
      </I18nextProvider>
    </Suspense>
  );
}
