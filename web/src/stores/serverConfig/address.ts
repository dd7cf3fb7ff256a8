/** Typed server addresses: validity, normalisation, and what the desktop's policy lets the page reach. */

export function parseHttpUrl(text: string): URL | null {
  try {
    const url = new URL(text.trim());
    return url.protocol === 'http:' || url.protocol === 'https:' ? url : null;
  } catch {
    return null;
  }
}

/** Valid: the trimmed text is an absolute http or https URL. */
export function isValidServerAddress(text: string): boolean {
  return parseHttpUrl(text) !== null;
}

/** Trim, drop every trailing "/", then end with exactly one. */
export function normaliseAddress(text: string): string {
  return `${text.trim().replace(/\/+$/, '')}/`;
}

/** Hosts the desktop's content security policy admits over plain http. */
const LOCAL_HTTP_HOSTS = new Set(['localhost', '127.0.0.1']);

export type AddressVerdict = 'ok' | 'invalid' | 'insecure_remote';

/**
 * Inside the desktop shell the page may reach plain http only on the local machine, so a remote
 * http server would fail on every request; refuse it up front there. A browser takes it.
 */
export function checkServerAddress(text: string, inDesktopShell: boolean): AddressVerdict {
  const url = parseHttpUrl(text);
  if (!url) return 'invalid';
  if (inDesktopShell && url.protocol === 'http:' && !LOCAL_HTTP_HOSTS.has(url.hostname.toLowerCase())) {
    return 'insecure_remote';
  }
  return 'ok';
}
