import { isApiError } from '@/api/errors';
import { isRecord } from '../persist';

/** The text recorded for a failed attempt. */
export function failureMessage(error: unknown): string {
  if (isRecord(error) || error instanceof Error) {
    const message = (error as { message?: unknown }).message;
    if (typeof message === 'string' && message.trim() !== '') return message;
    return 'Sync failed';
  }
  if (typeof error === 'string' && error.trim() !== '') return error;
  return 'Sync failed';
}

/**
 * A failure worth trying again on the next pass: no reply at all (network, time-out, offline),
 * a server fault (5xx) or a rate limit (429). A 4xx refusal, or a local refusal such as no open
 * register session, is final.
 */
export function isRetryable(error: unknown): boolean {
  if (!isApiError(error)) return false;
  if (error.status === 0 || error.code === 'NETWORK_ERROR' || error.code === 'TIMEOUT') return true;
  return error.status >= 500 || error.status === 429;
}
