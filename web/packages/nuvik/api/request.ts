import { nuvikHost } from '../host';

/** The endpoint's address under the API base (a "/" added to the base when it has none). */
export function assistantUrl(apiBaseUrl: string, path: string): string {
  return (apiBaseUrl.endsWith('/') ? apiBaseUrl : `${apiBaseUrl}/`) + path;
}

export interface AssistantRequest {
  method: 'POST' | 'DELETE';
  /** Sent as JSON as it is: the keys are already those of the wire. */
  body?: unknown;
  signal?: AbortSignal;
}

/**
 * One call to the assistant's endpoints: the browser's cookies, the host's bearer token when
 * there is one, JSON bodies. Its own request on purpose: no key conversion and no local-first layer.
 */
export function assistantFetch(apiBaseUrl: string, path: string, request: AssistantRequest): Promise<Response> {
  const headers: Record<string, string> = {};
  const bearer = nuvikHost().authorization();
  if (bearer) headers.Authorization = bearer;
  if (request.body !== undefined) headers['Content-Type'] = 'application/json';
  return fetch(assistantUrl(apiBaseUrl, path), {
    method: request.method,
    credentials: 'include',
    headers,
    body: request.body === undefined ? undefined : JSON.stringify(request.body),
    signal: request.signal,
  });
}

/** The failure of an answer outside 2xx. */
export function httpFailure(response: Response): Error {
  return new Error(`HTTP ${response.status}: ${response.statusText}`);
}

/** The message of a thrown value, or the fallback when it is not an error object. */
export function failureMessage(failure: unknown, fallback: string): string {
  return failure instanceof Error ? failure.message : fallback;
}
