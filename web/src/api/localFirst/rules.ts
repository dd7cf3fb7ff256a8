import { isApiError } from '../errors';
import { isRecord } from '@/lib/records';
import type { ApiError } from './types';

const UNEXPECTED = 'An unexpected error occurred.';

/** Where the platform has no online report, the browser counts as online. */
export function isOnline(): boolean {
  return typeof navigator === 'undefined' || typeof navigator.onLine !== 'boolean' || navigator.onLine;
}

/**
 * Follows the browser's online report. With isOnline it is the terminal's one online flag: the
 * layer's queue and the stores' queues both read it, and the stores mirror it for the badge.
 */
export function watchOnline(listener: (online: boolean) => void): () => void {
  if (typeof window === 'undefined') return () => {};
  const online = () => listener(true);
  const offline = () => listener(false);
  window.addEventListener('online', online);
  window.addEventListener('offline', offline);
  return () => {
    window.removeEventListener('online', online);
    window.removeEventListener('offline', offline);
  };
}

/** Any failure as an ApiError; a foreign failure becomes status 0, code UNKNOWN. */
export function asApiError(failure: unknown): ApiError {
  if (isApiError(failure)) return failure;
  const own = failure instanceof Error ? failure.message : isRecord(failure) ? failure.message : failure;
  const message = typeof own === 'string' && own.trim() !== '' ? own : UNEXPECTED;
  return { status: 0, code: 'UNKNOWN', message, cause: failure };
}

/** No HTTP reply at all, or any failure while the browser is offline. */
export function isNetworkLike(error: ApiError): boolean {
  return error.status === 0 || error.code === 'NETWORK_ERROR' || error.code === 'TIMEOUT' || !isOnline();
}

/**
 * A failure worth trying again: no reply at all (network, time-out, offline), a server fault
 * (5xx) or a rate limit (429). Any other refusal is the back office's answer for good.
 */
export function isRetryable(failure: unknown): boolean {
  if (!isApiError(failure)) return false;
  if (failure.status === 0 || failure.code === 'NETWORK_ERROR' || failure.code === 'TIMEOUT') return true;
  return failure.status >= 500 || failure.status === 429;
}

// Heartbeats, PIN and manager verification, access and staff sub-paths must reach the server live.
const NEVER_QUEUED = [/\/heartbeat$/, /\/verify(\/|-|$)/, /\/verify-pin$/, /\/manager\/verify$/, /\/access\//, /\/users\//];

export function isQueueable(url: string): boolean {
  return url.startsWith('/pos/') && !NEVER_QUEUED.some((pattern) => pattern.test(url));
}

export function networkError(message: string): ApiError {
  return { status: 0, code: 'NETWORK_ERROR', message, cause: undefined };
}

/** The refusal of a write whose create the back office refused for good: the create's reason. */
export function createRefused(reason: string | undefined): ApiError {
  return { status: 422, code: 'VALIDATION', message: reason ?? 'Its create was refused.', cause: undefined };
}

export const OFFLINE_NO_COPY = 'Offline and no local copy exists yet.';
export const NEEDS_CONNECTION = 'This action needs a connection.';
