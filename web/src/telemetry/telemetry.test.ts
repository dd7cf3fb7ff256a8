// @vitest-environment node
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { AnalyticsClient, ErrorReporter } from './clients';
import { CONSENT_CHANGE_EVENT, readConsent } from './consent';
import type { TelemetrySettings } from './settings';
import { analyticsClient, resetTelemetryForTests, startTelemetry } from './telemetry';

const settings = (keys: Partial<TelemetrySettings> = {}): TelemetrySettings => ({
  errorReporterKey: '', environment: 'test', analyticsKey: '', analyticsHost: '', analyticsUiHost: '', flagValues: {},
  ...keys,
});

function fakes() {
  const reporter: ErrorReporter = { captureException: vi.fn(), startReplay: vi.fn() };
  const analytics: AnalyticsClient = { isFeatureEnabled: () => undefined, onFeatureFlags: () => () => undefined };
  return {
    reporter,
    analytics,
    loadReporter: vi.fn(async () => reporter),
    loadAnalyticsClient: vi.fn(async () => analytics),
  };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

afterEach(() => resetTelemetryForTests());

describe('consent', () => {
  it.each([
    ['zorvu-consent=granted', 'granted'],
    ['a=1; zorvu-consent=denied', 'denied'],
    ['zorvu-consent=yes', 'undecided'],
    ['', 'undecided'],
  ])('%j reads %s', (cookie, expected) => {
    expect(readConsent(cookie)).toBe(expected);
  });
});

describe('startTelemetry', () => {
  it('loads nothing at all when no key is set', async () => {
    const f = fakes();
    startTelemetry({ settings: settings(), ...f, cookieText: 'zorvu-consent=granted', target: new EventTarget() });
    await flush();
    expect(f.loadReporter).not.toHaveBeenCalled();
    expect(f.loadAnalyticsClient).not.toHaveBeenCalled();
  });

  it('starts analytics and replay at once when consent was granted', async () => {
    const f = fakes();
    startTelemetry({ settings: settings({ errorReporterKey: 'k', analyticsKey: 'a' }), ...f, cookieText: 'zorvu-consent=granted' });
    await flush();
    expect(f.loadAnalyticsClient).toHaveBeenCalledTimes(1);
    expect(f.reporter.startReplay).toHaveBeenCalledTimes(1);
    expect(analyticsClient()).toBe(f.analytics);
  });

  it('with consent denied waits for a change event that grants it, once', async () => {
    const f = fakes();
    const target = new EventTarget();
    startTelemetry({ settings: settings({ errorReporterKey: 'k', analyticsKey: 'a' }), ...f, cookieText: 'zorvu-consent=denied', target });
    await flush();
    expect(f.loadReporter).toHaveBeenCalledTimes(1);
    expect(f.loadAnalyticsClient).not.toHaveBeenCalled();
    target.dispatchEvent(new CustomEvent(CONSENT_CHANGE_EVENT, { detail: 'denied' }));
    target.dispatchEvent(new CustomEvent(CONSENT_CHANGE_EVENT, { detail: { state: 'granted' } }));
    target.dispatchEvent(new CustomEvent(CONSENT_CHANGE_EVENT, { detail: 'granted' }));
    await flush();
    expect(f.loadAnalyticsClient).toHaveBeenCalledTimes(1);
    expect(f.reporter.startReplay).toHaveBeenCalledTimes(1);
  });
});
