import { isRecord } from '@/lib/records';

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

export { isRetryable } from '@/api/localFirst/rules';
