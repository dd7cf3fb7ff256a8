// After a failed lazy load the page is reloaded once per URL and browser session, so a
// stale chunk after an update heals itself without looping when the chunk is really gone.

export const RELOAD_GUARD_KEY = 'zorvu:dynamic-import-reload';

const CHUNK_FAILURE_PATTERNS = [
  /Failed to fetch dynamically imported module/i,
  /Importing a module script failed/i,
  /Loading chunk \d+ failed/i,
  /ChunkLoadError/i,
  /error loading dynamically imported module/i,
];

export function errorMessageOf(error: unknown): string {
  return error instanceof Error ? error.message : String(error);
}

export function isChunkLoadFailure(error: unknown): boolean {
  const message = errorMessageOf(error);
  return CHUNK_FAILURE_PATTERNS.some((pattern) => pattern.test(message));
}

interface GuardEnvironment {
  storage: Pick<Storage, 'getItem' | 'setItem'>;
  location: Pick<Location, 'origin' | 'pathname' | 'search'>;
  reload: () => void;
}

/** Returns true when it reloaded the page. */
export function reloadOnceAfterChunkFailure(error: unknown, env: GuardEnvironment = browserEnvironment()): boolean {
  if (!isChunkLoadFailure(error)) return false;
  const key = env.location.origin + env.location.pathname + env.location.search;
  try {
    if (env.storage.getItem(RELOAD_GUARD_KEY) === key) return false;
    env.storage.setItem(RELOAD_GUARD_KEY, key);
  } catch {
    return false;
  }
  env.reload();
  return true;
}

function browserEnvironment(): GuardEnvironment {
  return { storage: window.sessionStorage, location: window.location, reload: () => window.location.reload() };
}
