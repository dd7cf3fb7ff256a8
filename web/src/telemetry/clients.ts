// The error reporter and the analytics client, loaded on demand so that a build without keys
// never downloads, parses or runs either SDK.
import type { TelemetrySettings } from './settings';

export const APP_TAG = 'zorvu-pos';

const IGNORED_ERRORS = [
  'ResizeObserver loop limit exceeded',
  'ResizeObserver loop completed with undelivered notifications.',
  'Non-Error promise rejection captured',
  'Load failed',
  'NetworkError',
];

export interface ErrorReporter {
  captureException(error: unknown, context: { contexts?: Record<string, Record<string, unknown>>; tags?: Record<string, string> }): void;
  startReplay(): void;
}

export interface AnalyticsClient {
  isFeatureEnabled(flag: string): boolean | undefined;
  onFeatureFlags(listener: () => void): () => void;
}

export type ErrorReporterLoader = (settings: TelemetrySettings, release?: string) => Promise<ErrorReporter>;
export type AnalyticsLoader = (settings: TelemetrySettings) => Promise<AnalyticsClient>;

export const loadErrorReporter: ErrorReporterLoader = async (settings, release) => {
  const Sentry = await import('@sentry/react');
  Sentry.init({
    dsn: settings.errorReporterKey,
    environment: settings.environment,
    release,
    tracesSampleRate: 0.1,
    replaysSessionSampleRate: 0,
    replaysOnErrorSampleRate: 0,
    ignoreErrors: IGNORED_ERRORS,
    beforeSend(event) {
      event.tags = { ...event.tags, app: APP_TAG };
      return event;
    },
  });
  return {
    captureException: (error, context) => void Sentry.captureException(error, context),
    startReplay: () => Sentry.addIntegration(Sentry.replayIntegration({ maskAllText: true, blockAllMedia: true })),
  };
};

export const loadAnalytics: AnalyticsLoader = async (settings) => {
  const { default: posthog } = await import('posthog-js');
  posthog.init(settings.analyticsKey, {
    api_host: settings.analyticsHost,
    ui_host: settings.analyticsUiHost,
    opt_out_persistence_by_default: false,
    autocapture: true,
    capture_pageview: true,
    capture_pageleave: true,
    disable_session_recording: true,
    loaded: (client) => client.register({ app: APP_TAG }),
  });
  return {
    isFeatureEnabled: (flag) => posthog.isFeatureEnabled(flag),
    onFeatureFlags: (listener) => posthog.onFeatureFlags(() => listener()),
  };
};
