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

/** Scheme and host (with the port) of an absolute address; the rest is kept as typed. */
const SCHEME_AND_HOST = /^([a-z][a-z0-9+.-]*:\/\/[^/?#]*)/i;

/** Trim, lower-case the scheme and host, drop every trailing "/", then end with exactly one. */
export function normaliseAddress(text: string): string {
  const trimmed = text.trim().replace(/\/+$/, '');
  return `${trimmed.replace(SCHEME_AND_HOST, (start: string) => start.toLowerCase())}/`;
}

/** Hosts the desktop's content security policy admits over plain http. */
const LOCAL_HTTP_HOSTS = new Set(['localhost', '127.0.0.1']);

export type AddressVerdict = 'ok' | 'invalid' | 'insecure_remote' | 'credentials';

/**
 * Inside the desktop shell the page may reach plain http only on the local machine, so a remote
 * http server would fail on every request; refuse it up front there. A browser takes it. An
 * address with credentials is refused everywhere.
 */
export function checkServerAddress(text: string, inDesktopShell: boolean): AddressVerdict {
  const url = parseHttpUrl(text);
  if (!url) return 'invalid';
  // A user name or password in the address would be stored and sent with every request.
  if (url.username !== '' || url.password !== '' || SCHEME_AND_HOST.exec(text.trim())?.[1]?.includes('@')) return 'credentials';
  if (inDesktopShell && url.protocol === 'http:' && !LOCAL_HTTP_HOSTS.has(url.hostname.toLowerCase())) {
    return 'insecure_remote';
  }
  return 'ok';
}
