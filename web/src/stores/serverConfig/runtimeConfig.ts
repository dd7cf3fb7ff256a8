import { parseHttpUrl } from './address';

export interface RuntimeUrls {
  authUrl: string | null;
  uploadUrl: string | null;
}

/** What the typed address turned out to be. */
export type ServerCheck =
  | { kind: 'ok'; urls: RuntimeUrls }
  | { kind: 'unreachable' }
  | { kind: 'not_a_server' };

const NONE: RuntimeUrls = { authUrl: null, uploadUrl: null };

/** Long enough for a slow server, short enough that the server choice never hangs. */
export const RUNTIME_CONFIG_TIMEOUT_MS = 10_000;

/**
 * A path every back office serves: without a token it refuses with 401 (or 403), which is
 * enough to know that the address is one. A JSON success counts too; a web page does not.
 */
const KNOWN_PATH = 'business/me';

function isJson(text: string): boolean {
  try {
    JSON.parse(text);
    return true;
  } catch {
    return false;
  }
}

interface Answer {
  status: number;
  body: string;
}

/** A plain GET (no token, no key conversion), its body read, given up after the bound. */
async function boundedGet(address: string): Promise<Answer> {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), RUNTIME_CONFIG_TIMEOUT_MS);
  try {
    const reply = await fetch(address, { headers: { Accept: 'application/json' }, signal: abort.signal });
    return { status: reply.status, body: await reply.text() };
  } finally {
    clearTimeout(timer);
  }
}

const success = (status: number) => status >= 200 && status < 300;

/** `urls.auth` (an http or https address only: it becomes the page location) and `urls.upload`. */
function readUrls(body: unknown): RuntimeUrls {
  const urls = (body as { urls?: unknown } | null)?.urls;
  const record = urls !== null && typeof urls === 'object' ? (urls as Record<string, unknown>) : {};
  const auth = typeof record.auth === 'string' && parseHttpUrl(record.auth) ? record.auth : null;
  const upload = typeof record.upload === 'string' ? record.upload : null;
  return { authUrl: auth, uploadUrl: upload };
}

/**
 * Asks the address whether it is a back office before it is stored: its runtime configuration,
 * else a known path. No answer within the bound, or an answer that is neither, refuses it; a
 * stored address that leads nowhere would send every later request and the sign-in there.
 */
export async function checkServer(normalisedBase: string): Promise<ServerCheck> {
  let config: Answer;
  try {
    config = await boundedGet(`${normalisedBase}runtime-config`);
  } catch {
    return { kind: 'unreachable' };
  }
  if (success(config.status)) {
    try {
      return { kind: 'ok', urls: readUrls(JSON.parse(config.body)) };
    } catch {
      // Not JSON: the known path decides.
    }
  }
  try {
    const known = await boundedGet(`${normalisedBase}${KNOWN_PATH}`);
    const isBackOffice = known.status === 401 || known.status === 403 || (success(known.status) && isJson(known.body));
    return isBackOffice ? { kind: 'ok', urls: NONE } : { kind: 'not_a_server' };
  } catch {
    return { kind: 'unreachable' };
  }
}
