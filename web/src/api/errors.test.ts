// @vitest-environment node
import { AxiosError, AxiosHeaders, type AxiosResponse } from 'axios';
import { describe, expect, it } from 'vitest';
import { toApiError } from './errors';

function httpFailure(status: number, data: unknown): AxiosError {
  const config = { headers: new AxiosHeaders() };
  const response: AxiosResponse = { status, statusText: '', data, headers: {}, config };
  return new AxiosError(`status ${status}`, 'ERR_BAD_RESPONSE', config, {}, response);
}

describe('toApiError', () => {
  it.each([
    [401, {}, 'UNAUTHORIZED', 'Session expired. Please sign in again.'],
    [403, null, 'FORBIDDEN', 'You do not have permission to perform this action.'],
    [404, '', 'NOT_FOUND', 'The requested resource was not found.'],
    [409, {}, 'CONFLICT', 'An unexpected error occurred.'],
    [418, {}, 'UNKNOWN', 'An unexpected error occurred.'],
    [422, { detail: '   ' }, 'VALIDATION', 'Please check your input and try again.'],
    [422, { message: 'Name is required' }, 'VALIDATION', 'Name is required'],
    [429, {}, 'RATE_LIMITED', 'Too many requests. Please wait a moment.'],
    [500, {}, 'SERVER_ERROR', 'Something went wrong on our end. Please try again.'],
    [503, {}, 'SERVER_ERROR', 'Something went wrong on our end. Please try again.'],
    [400, { error: { message: '  Bad item  ' } }, 'UNKNOWN', 'Bad item'],
    [400, { message: '', detail: 'Use a PIN' }, 'UNKNOWN', 'Use a PIN'],
    [502, '  <html>Bad gateway</html>  ', 'SERVER_ERROR', '<html>Bad gateway</html>'],
    [409, { message: 42, error: 'Stale order' }, 'CONFLICT', 'Stale order'],
  ])('status %i with body %j gives %s', (status, body, code, message) => {
    const failure = httpFailure(status, body);
    expect(toApiError(failure)).toEqual({ status, code, message, cause: failure });
  });

  it.each([
    ['ECONNABORTED', 'TIMEOUT', 'Request timed out. Please try again.'],
    ['ETIMEDOUT', 'TIMEOUT', 'Request timed out. Please try again.'],
    ['ERR_NETWORK', 'NETWORK_ERROR', 'Unable to reach the server. Check your connection.'],
    [undefined, 'NETWORK_ERROR', 'Unable to reach the server. Check your connection.'],
  ])('a client failure %s without a reply gives %s', (clientCode, code, message) => {
    const failure = new AxiosError('boom', clientCode);
    expect(toApiError(failure)).toEqual({ status: 0, code, message, cause: failure });
  });

  it('keeps the fixed message of a timeout even with a reply body', () => {
    const failure = httpFailure(504, { message: 'upstream' });
    failure.code = 'ECONNABORTED';
    expect(toApiError(failure).message).toBe('Request timed out. Please try again.');
  });

  it.each([
    [new Error('Timeout while printing'), 'Timeout while printing'],
    [new Error(''), 'An unexpected error occurred.'],
    ['  plain text  ', 'plain text'],
    [{ error: 'record error' }, 'record error'],
    [null, 'An unexpected error occurred.'],
    [17, 'An unexpected error occurred.'],
  ])('any other failure %s gives UNKNOWN', (failure, message) => {
    expect(toApiError(failure)).toEqual({ status: 0, code: 'UNKNOWN', message, cause: failure });
  });

  it('hands an ApiError back unchanged', () => {
    const error = { status: 0, code: 'NETWORK_ERROR', message: 'Offline and no local copy exists yet.', cause: null };
    expect(toApiError(error)).toBe(error);
  });
});
