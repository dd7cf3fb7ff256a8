// Telemetry start-up: the error reporter when its key is set, and the analytics client and
// session replay only once the operator's consent reads "granted".
import { loadAnalytics, loadErrorReporter, type AnalyticsClient, type AnalyticsLoader, type ErrorReporter, type ErrorReporterLoader } from './clients';
import { CONSENT_CHANGE_EVENT, consentFromEvent, readConsent } from './consent';
import { buildTelemetrySettings, type TelemetrySettings } from './settings';

interface TelemetryState {
  reporter?: Promise<ErrorReporter | undefined>;
  analytics?: Promise<AnalyticsClient | undefined>;
  analyticsClient?: AnalyticsClient;
  flagListeners: Set<() => void>;
}

const state: TelemetryState = { flagListeners: new Set() };

export interface TelemetryOptions {
  settings?: TelemetrySettings;
  release?: string;
  loadReporter?: ErrorReporterLoader;
  loadAnalyticsClient?: AnalyticsLoader;
  target?: EventTarget;
  cookieText?: string;
}

function startReporter(settings: TelemetrySettings, options: TelemetryOptions) {
  if (state.reporter) return state.reporter;
  state.reporter = settings.errorReporterKey
    ? (options.loadReporter ?? loadErrorReporter)(settings, options.release).catch(() => undefined)
    : Promise.resolve(undefined);
  return state.reporter;
}

function startAnalyticsAndReplay(settings: TelemetrySettings, options: TelemetryOptions) {
  void state.reporter?.then((reporter) => reporter?.startReplay());
  if (state.analytics || !settings.analyticsKey) return;
  state.analytics = (options.loadAnalyticsClient ?? loadAnalytics)(settings)
    .then((client) => {
      state.analyticsClient = client;
      client.onFeatureFlags(() => state.flagListeners.forEach((listener) => listener()));
      state.flagListeners.forEach((listener) => listener());
      return client;
    })
    .catch(() => undefined);
}

export function startTelemetry(options: TelemetryOptions = {}): void {
  const settings = options.settings ?? buildTelemetrySettings();
  void startReporter(settings, options);
  if (readConsent(options.cookieText) === 'granted') {
    startAnalyticsAndReplay(settings, options);
    return;
  }
  const target = options.target ?? window;
  const onChange = (event: Event) => {
    if (consentFromEvent(event) !== 'granted') return;
    target.removeEventListener(CONSENT_CHANGE_EVENT, onChange);
    startAnalyticsAndReplay(settings, options);
  };
  target.addEventListener(CONSENT_CHANGE_EVENT, onChange);
}

/** Reports an error when the reporter runs; does nothing otherwise. */
export function captureException(error: unknown, context: Parameters<ErrorReporter['captureException']>[1]): void {
  void state.reporter?.then((reporter) => reporter?.captureException(error, context));
}

export function analyticsClient(): AnalyticsClient | undefined {
  return state.analyticsClient;
}

/** Called whenever the analytics client reports that its flags loaded or changed. */
export function subscribeToFlags(listener: () => void): () => void {
  state.flagListeners.add(listener);
  return () => state.flagListeners.delete(listener);
}

export function resetTelemetryForTests(): void {
  state.reporter = undefined;
  state.analytics = undefined;
  state.analyticsClient = undefined;
  state.flagListeners.clear();
}
