// Build settings of telemetry and app flags. Both keys are empty unless the build sets them,
// so by default nothing is loaded and nothing is sent anywhere.
export interface TelemetrySettings {
  errorReporterKey: string;
  environment: string;
  analyticsKey: string;
  analyticsHost: string;
  analyticsUiHost: string;
  /** Build values of app flags: "1", "true", "0" or "false". */
  flagValues: Record<string, string | undefined>;
}

export function buildTelemetrySettings(env: Record<string, string | boolean | undefined> = import.meta.env): TelemetrySettings {
  const text = (key: string) => (typeof env[key] === 'string' ? (env[key] as string) : '');
  return {
    errorReporterKey: text('VITE_ERROR_REPORTER_KEY'),
    environment: text('VITE_ENVIRONMENT') || (env.PROD ? 'production' : 'development'),
    analyticsKey: text('VITE_ANALYTICS_KEY'),
    analyticsHost: text('VITE_ANALYTICS_HOST'),
    analyticsUiHost: text('VITE_ANALYTICS_UI_HOST'),
    flagValues: { 'app.pos': text('VITE_FLAG_APP_POS') || undefined },
  };
}
