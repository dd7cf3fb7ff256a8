import { getApiBaseUrl } from '@/stores/serverConfig/origins';
import { READ_TIMEOUT_MS } from '../timeouts';

/** Every queueable write carries a key here, so the back office can recognise a repeat. */
export const IDEMPOTENCY_HEADER = 'Idempotency-Key';

/**
 * Whether the back office lets the page send `Idempotency-Key`. A page on another origin than
 * the API has each such write pre-flighted; a back office whose CORS allow-list lacks the header
 * refuses it, and every write carrying it fails as unreachable while plain ones go through. That
 * is found out once per server by a probe (the same read with and without the header), and a
 * refusal is kept (local storage), so writes to that server go without the key.
 */
export const REFUSED_STORE_KEY = 'pos-idempotency-refused';

/** The two requests of a probe: true when an HTTP answer came, false when none did. */
export type Probe = (url: string, withHeader: boolean) => Promise<boolean>;

const fetchProbe: Probe = async (url, withHeader) => {
  try {
    await fetch(url, {
      method: 'GET',
      credentials: 'omit',
      headers: withHeader ? { [IDEMPOTENCY_HEADER]: 'probe' } : {},
      signal: AbortSignal.timeout(READ_TIMEOUT_MS),
    });
    return true;
  } catch {
    return false;
  }
};

let probe: Probe = fetchProbe;
const verdicts = new Map<string, Promise<boolean>>();

/** For tests: another probe, and nothing known. */
export function setIdempotencyProbe(next: Probe | undefined): void {
  probe = next ?? fetchProbe;
  verdicts.clear();
}

function refusedServers(): string[] {
  try {
    const stored: unknown = JSON.parse(localStorage.getItem(REFUSED_STORE_KEY) ?? '[]');
    return Array.isArray(stored) ? stored.filter((entry): entry is string => typeof entry === 'string') : [];
  } catch {
    return [];
  }
}

function rememberRefused(base: string): void {
  try {
    const servers = refusedServers();
    if (!servers.includes(base)) localStorage.setItem(REFUSED_STORE_KEY, JSON.stringify([...servers, base]));
  } catch {
    // Not kept: the next page probes again.
  }
}

function sameOriginAsPage(base: string): boolean {
  if (typeof location === 'undefined') return true;
  try {
    return new URL(base, location.href).origin === location.origin;
  } catch {
    return true;
  }
}

async function ask(base: string): Promise<boolean> {
  const url = `${base.replace(/\/+$/, '')}/pos/settings`;
  if (await probe(url, true)) return true;
  // No answer with the header: refused only when the same read without it is answered.
  if (await probe(url, false)) {
    rememberRefused(base);
    return false;
  }
  // The server did not answer at all: nothing learnt, ask again next time.
  verdicts.delete(base);
  return true;
}

/** True when writes to the API at `base` may carry the key. */
export function idempotencyHeaderAllowed(base: string): Promise<boolean> {
  if (sameOriginAsPage(base)) return Promise.resolve(true);
  if (refusedServers().includes(base)) return Promise.resolve(false);
  let verdict = verdicts.get(base);
  if (!verdict) {
    verdict = ask(base);
    verdicts.set(base, verdict);
  }
  return verdict;
}

/** The key as a header for the current server, or no header where the server refuses it. */
export async function idempotencyHeaders(key: string): Promise<Record<string, string>> {
  return (await idempotencyHeaderAllowed(getApiBaseUrl())) ? { [IDEMPOTENCY_HEADER]: key } : {};
}
