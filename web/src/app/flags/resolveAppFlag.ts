import type { AnalyticsClient } from '@/telemetry/clients';
import { analyticsClient } from '@/telemetry/telemetry';
import { buildTelemetrySettings } from '@/telemetry/settings';

const DEFAULT_FLAGS: Record<string, boolean> = { 'app.pos': true };

function fromBuildValue(value: string | undefined): boolean | undefined {
  if (value === '1' || value === 'true') return true;
  if (value === '0' || value === 'false') return false;
  return undefined;
}

/** The analytics client's boolean, else the build's value, else the default table. */
export function resolveAppFlag(
  code: string,
  client: AnalyticsClient | undefined = analyticsClient(),
  buildValues: Record<string, string | undefined> = buildTelemetrySettings().flagValues,
): boolean {
  if (client) {
    try {
      const value = client.isFeatureEnabled(code);
      if (typeof value === 'boolean') return value;
    } catch {
      // An analytics failure counts as no answer.
    }
  }
  return fromBuildValue(buildValues[code]) ?? DEFAULT_FLAGS[code] ?? false;
}
