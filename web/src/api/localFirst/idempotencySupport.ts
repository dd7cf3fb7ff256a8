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
/** The verdicts the probes have given so far, for the writes that go without waiting on a promise. */
const known = new Map<string, boolean>();

/** For tests: another probe, and nothing known. */
export function setIdempotencyProbe(next: Probe | undefined): void {
  probe = next ?? fetchProbe;
  verdicts.clear();
  known.clear();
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

// The last answer, as every write asks it again for the same address: parsing one costs more than the rest of the question.
let lastOrigin: { base: string; page: string; same: boolean } | undefined;

function sameOriginAsPage(base: string): boolean {
  if (typeof location === 'undefined') return true;
  const page = location.href;
  if (lastOrigin?.base === base && lastOrigin.page === page) return lastOrigin.same;
  let same = true;
  try {
    same = new URL(base, page).origin === location.origin;
  } catch {
    // Unparsable: as the page's own.
  }
  lastOrigin = { base, page, same };
  return same;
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
    // Kept once learnt; a probe that learnt nothing (no answer at all) is asked again.
    void verdict.then((allowed) => {
      if (verdicts.get(base) === verdict) known.set(base, allowed);
    });
  }
  return verdict;
}

/** Whether writes to `base` may carry the key, when that is already known; undefined while it is not. */
export function idempotencyHeaderKnown(base: string): boolean | undefined {
  if (sameOriginAsPage(base)) return true;
  if (refusedServers().includes(base)) return false;
  return known.get(base);
}

/** The key as a header for the current server, or no header where the server refuses it. */
export async function idempotencyHeaders(key: string): Promise<Record<string, string>> {
  return (await idempotencyHeaderAllowed(getApiBaseUrl())) ? { [IDEMPOTENCY_HEADER]: key } : {};
}

/** The same at once, when the server's verdict is already known; undefined while it is not. */
export function idempotencyHeadersNow(key: string): Record<string, string> | undefined {
  const allowed = idempotencyHeaderKnown(getApiBaseUrl());
  return allowed === undefined ? undefined : allowed ? { [IDEMPOTENCY_HEADER]: key } : {};
}
