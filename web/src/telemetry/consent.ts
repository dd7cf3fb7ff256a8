import { readRawCookie } from '@/api/cookies';

export type ConsentState = 'granted' | 'denied' | 'undecided';

export const CONSENT_COOKIE = 'zorvu-consent';
export const CONSENT_CHANGE_EVENT = 'zorvu-consent-change';

/** The consent cookie; the web half reads it and never writes it. */
export function readConsent(cookieText: string | undefined = typeof document === 'undefined' ? undefined : document.cookie): ConsentState {
  if (cookieText === undefined) return 'undecided';
  const value = readRawCookie(CONSENT_COOKIE, cookieText);
  return value === 'granted' || value === 'denied' ? value : 'undecided';
}

/** The state a consent-change event announces: its detail text, or the detail's `state`. */
export function consentFromEvent(event: Event): unknown {
  const detail = (event as CustomEvent<unknown>).detail;
  if (typeof detail === 'string') return detail;
  if (detail && typeof detail === 'object' && 'state' in detail) return (detail as { state: unknown }).state;
  return undefined;
}
