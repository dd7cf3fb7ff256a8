import { parseHttpUrl } from './address';

export interface RuntimeUrls {
  authUrl: string | null;
  uploadUrl: string | null;
}

const NONE: RuntimeUrls = { authUrl: null, uploadUrl: null };

/** Long enough for a slow server, short enough that the server choice never hangs. */
export const RUNTIME_CONFIG_TIMEOUT_MS = 10_000;

/**
 * Reads `urls.auth` and `urls.upload` from a self-hosted server's runtime configuration, with a
 * plain fetch (no token, no key conversion). Any failure means neither address is known. The
 * sign-in address becomes the page location, so only an http or https address is taken.
 */
export async function fetchRuntimeUrls(normalisedBase: string): Promise<RuntimeUrls> {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), RUNTIME_CONFIG_TIMEOUT_MS);
  try {
    const reply = await fetch(`${normalisedBase}runtime-config`, {
      headers: { Accept: 'application/json' },
      signal: abort.signal,
    });
    if (!reply.ok) return NONE;
    const body: unknown = await reply.json();
    const urls = (body as { urls?: unknown } | null)?.urls;
    const record = urls !== null && typeof urls === 'object' ? (urls as Record<string, unknown>) : {};
    const auth = typeof record.auth === 'string' && parseHttpUrl(record.auth) ? record.auth : null;
    const upload = typeof record.upload === 'string' ? record.upload : null;
    return { authUrl: auth, uploadUrl: upload };
  } catch {
    return NONE;
  } finally {
    clearTimeout(timer);
  }
}
