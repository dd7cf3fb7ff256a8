import { isAxiosError } from 'axios';

export type ApiErrorCode =
  | 'NETWORK_ERROR'
  | 'TIMEOUT'
  | 'UNAUTHORIZED'
  | 'FORBIDDEN'
  | 'NOT_FOUND'
  | 'CONFLICT'
  | 'VALIDATION'
  | 'RATE_LIMITED'
  | 'SERVER_ERROR'
  | 'UNKNOWN';

/** The one error record of every server call: a plain record, never an exception object. */
export interface ApiError {
  status: number;
  code: ApiErrorCode;
  message: string;
  cause: unknown;
}

export const API_ERROR_MESSAGES: Readonly<Record<ApiErrorCode, string>> = {
  TIMEOUT: 'Request timed out. Please try again.',
  NETWORK_ERROR: 'Unable to reach the server. Check your connection.',
  UNAUTHORIZED: 'Session expired. Please sign in again.',
  FORBIDDEN: 'You do not have permission to perform this action.',
  NOT_FOUND: 'The requested resource was not found.',
  CONFLICT: 'An unexpected error occurred.',
  VALIDATION: 'Please check your input and try again.',
  RATE_LIMITED: 'Too many requests. Please wait a moment.',
  SERVER_ERROR: 'Something went wrong on our end. Please try again.',
  UNKNOWN: 'An unexpected error occurred.',
};

const CODES = new Set(Object.keys(API_ERROR_MESSAGES));

export function codeForStatus(status: number): ApiErrorCode {
  switch (status) {
    case 401:
      return 'UNAUTHORIZED';
    case 403:
      return 'FORBIDDEN';
    case 404:
      return 'NOT_FOUND';
    case 409:
      return 'CONFLICT';
    case 422:
      return 'VALIDATION';
    case 429:
      return 'RATE_LIMITED';
    default:
      return status >= 500 ? 'SERVER_ERROR' : 'UNKNOWN';
  }
}

/** A text trimmed, or a record's `message`, else `error`, else `detail`, examined the same way. */
export function messageFrom(value: unknown): string | null {
  if (typeof value === 'string') {
    const text = value.trim();
    return text === '' ? null : text;
  }
  if (value !== null && typeof value === 'object' && !Array.isArray(value)) {
    const record = value as Record<string, unknown>;
    return messageFrom(record.message) ?? messageFrom(record.error) ?? messageFrom(record.detail);
  }
  return null;
}

/** The message of a thrown error object, else the screen's fixed text (ApiError records get the fixed text). */
export function failureText(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message.trim() !== '' ? failure.message : fallback;
}

/** The message of any failure that carries one (an error record too), else the fixed text. */
export function messageOr(failure: unknown, fallback: string): string {
  if (failure !== null && typeof failure === 'object' && 'message' in failure && typeof failure.message === 'string' && failure.message !== '') {
    return failure.message;
  }
  return fallback;
}

export function isApiError(value: unknown): value is ApiError {
  if (value === null || typeof value !== 'object' || value instanceof Error) return false;
  const record = value as Record<string, unknown>;
  return (
    typeof record.status === 'number' &&
    typeof record.code === 'string' &&
    CODES.has(record.code) &&
    typeof record.message === 'string' &&
    'cause' in record
  );
}

function make(status: number, code: ApiErrorCode, message: string | null, cause: unknown): ApiError {
  return { status, code, message: message ?? API_ERROR_MESSAGES[code], cause };
}

/** Maps any failure to an `ApiError`; `cause` is always the failure given. An `ApiError` passes unchanged. */
export function toApiError(failure: unknown): ApiError {
  if (isApiError(failure)) return failure;
  if (isAxiosError(failure)) {
    if (failure.code === 'ECONNABORTED' || failure.code === 'ETIMEDOUT') {
      return make(0, 'TIMEOUT', null, failure);
    }
    const response = failure.response;
    if (!response) return make(0, 'NETWORK_ERROR', null, failure);
    return make(response.status, codeForStatus(response.status), messageFrom(response.data), failure);
  }
  return make(0, 'UNKNOWN', messageFrom(failure), failure);
}
