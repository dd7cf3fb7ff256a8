import { buildSettings } from '@/config/settings';
import { getAuthOrigin } from '@/stores/serverConfig/origins';
import { readStoredChoice } from '@/stores/serverConfig/storedChoice';

/** "localhost", "127.0.0.1" or four dot-separated groups of digits. */
export function isLocalHost(hostname: string): boolean {
  return hostname === 'localhost' || hostname === '127.0.0.1' || /^\d+\.\d+\.\d+\.\d+$/.test(hostname);
}

function onCookieDomain(hostname: string, domain: string): boolean {
  const bare = domain.replace(/^\./, '').toLowerCase();
  const host = hostname.toLowerCase();
  return bare !== '' && (host === bare || host.endsWith(`.${bare}`));
}

/** Expires the `token` cookie for the maker's cookie domain (when the page is on it) and for the page's host. */
export function clearTokenCookie(loc: Location = window.location, doc: Document = document): void {
  const domain = buildSettings.cookieDomain;
  if (!isLocalHost(loc.hostname) && onCookieDomain(loc.hostname, domain)) {
    doc.cookie = `token=; Max-Age=0; path=/; Domain=${domain};`;
  }
  doc.cookie = 'token=; Max-Age=0; path=/;';
}

/**
 * The sign-in address with the app key: a self-hosted server's own, else the hosted one (the
 * development one for a page on a local host).
 */
export function signInAddress(appKey: string, loc: Location = window.location): string {
  if (readStoredChoice().mode === 'self_host') return `${getAuthOrigin()}?redirect=${appKey}`;
  const origin = isLocalHost(loc.hostname)
    ? new URL(buildSettings.devAuthOrigin, loc.href).href
    : buildSettings.hostedAuthOrigin;
  return `${origin.replace(/\/+$/, '')}?redirect=${appKey}`;
}

/** Where the page goes when it leaves; one seam so that tests can watch it. */
export const pageNavigation = {
  assign(url: string): void {
    window.location.assign(url);
  },
};

/** A 401 ends the account session: the token goes and the page leaves for the sign-in address. */
export function handleUnauthorized(appKey: string): void {
  clearTokenCookie();
  pageNavigation.assign(signInAddress(appKey));
}
