import { IDEMPOTENCY_HEADER, idempotencyHeaders, idempotencyHeadersNow } from './idempotencySupport';
import { asApiError } from './rules';

export { IDEMPOTENCY_HEADER };
import type { ApiResult, RequestConfig, ResultClient, WriteMethod } from './types';

export function fail<T>(error: unknown): ApiResult<T> {
  return { ok: false, error: asApiError(error) };
}

/** Sends through the client; a thrown failure becomes a failed result. */
export async function send<T>(call: () => Promise<ApiResult<T>>): Promise<ApiResult<T>> {
  try {
    return await call();
  } catch (error) {
    return fail(error);
  }
}

export function sendWrite<T>(http: ResultClient, method: WriteMethod, url: string, body: unknown, config: RequestConfig | undefined) {
  return send<T>(() => (method === 'delete' ? http.delete<T>(url, config) : http[method]<T>(url, body, config)));
}

function withHeaders(config: RequestConfig | undefined, headers: Record<string, string>): RequestConfig {
  return { ...config, headers: { ...(config?.headers ?? {}), ...headers } };
}

/** The config with the idempotency key added, where the server lets the page send it. */
export async function keyed(config: RequestConfig | undefined, key: string): Promise<RequestConfig> {
  return withHeaders(config, idempotencyHeadersNow(key) ?? (await idempotencyHeaders(key)));
}

/**
 * The same without waiting, once the server's verdict on the key is known (after the first
 * write): the write is then handed to the browser in the very task that makes it, ahead of the
 * screen's redraw of the change that led to it. Undefined while the verdict is not known.
 */
export function keyedNow(config: RequestConfig | undefined, key: string): RequestConfig | undefined {
  const headers = idempotencyHeadersNow(key);
  return headers === undefined ? undefined : withHeaders(config, headers);
}

/** The client with one more header on every write: the idempotency key the back office recognises a repeat by. */
export function withIdempotencyKey(http: ResultClient, key: string): ResultClient {
  return {
    get: (url, config) => http.get(url, config),
    post: async (url, body, config) => http.post(url, body, await keyed(config, key)),
    put: async (url, body, config) => http.put(url, body, await keyed(config, key)),
    patch: async (url, body, config) => http.patch(url, body, await keyed(config, key)),
    delete: async (url, config) => http.delete(url, await keyed(config, key)),
  };
}
