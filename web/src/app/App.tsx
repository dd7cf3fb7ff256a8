import { QueryClientProvider, type QueryClient } from '@tanstack/react-query';
import type { i18n as I18n } from 'i18next';
import { Suspense } from 'react';
import { I18nextProvider } from 'react-i18next';
import { BrowserRouter } from 'react-router';
import { AssistantProvider } from '@/components/frame/assistantSlot';
import { lazyAssistant } from './assistant/lazyAssistant';
import { ShellGate } from './boot/ShellGate';
import { ErrorBoundary } from './ErrorBoundary';
import { reportAndMaybeReload } from './rootErrors';
import { ToasterHost } from './ToasterHost';

// The header (about 61 px) and the terminal's toolbar padding and search field (about 60 px).
const TOAST_TOP = '8.25rem';

/**
 * The provider stack around the interface beyond the PIN screen, outermost first. The page root
 * draws the PIN screen beside it, so that its first render needs none of it.
 */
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
            {/* Top centre, below the header and below the first row of a screen's controls (the
                terminal's search, a title bar's actions): the main buttons (Charge, Confirm Payment,
                Complete Order) sit lower down, at the bottom of the order or of the payment card. */}
            <ToasterHost richColors expand={false} position="top-center" offset={{ top: TOAST_TOP }} mobileOffset={{ top: TOAST_TOP }} />
          </BrowserRouter>
        </QueryClientProvider>
      </I18nextProvider>
    </Suspense>
  );
}
