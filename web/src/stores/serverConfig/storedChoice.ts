/** The server choice as the address functions read it: straight from local storage, at every call. */

export const SERVER_CONFIG_KEY = 'pos-server-config';

export type ServerMode = 'hosted' | 'self_host';

export interface StoredChoice {
  mode: ServerMode;
  customApiUrl: string | null;
  authUrl: string | null;
  uploadUrl: string | null;
}

const NOTHING: StoredChoice = { mode: 'hosted', customApiUrl: null, authUrl: null, uploadUrl: null };

function text(value: unknown): string | null {
  return typeof value === 'string' ? value : null;
}

export function readStoredChoice(): StoredChoice {
  let raw: string | null;
  try {
    raw = globalThis.localStorage?.getItem(SERVER_CONFIG_KEY) ?? null;
  } catch {
    return NOTHING;
  }
  if (raw === null) return NOTHING;
  let parsed: unknown;
  try {
    parsed = JSON.parse(raw);
  } catch {
    return NOTHING;
  }
  const state = (parsed as { state?: unknown } | null)?.state;
  if (state === null || typeof state !== 'object' || Array.isArray(state)) return NOTHING;
  const record = state as Record<string, unknown>;
  return {
    mode: record.mode === 'self_host' ? 'self_host' : 'hosted',
    customApiUrl: text(record.customApiUrl),
    authUrl: text(record.authUrl),
    uploadUrl: text(record.uploadUrl),
  };
}
