import { asApiError } from './rules';

/** Every replayed write carries a key here, so the back office can recognise a repeat. */
export const IDEMPOTENCY_HEADER = 'Idempotency-Key';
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

/** The client with one more header on every write: the idempotency key the back office recognises a repeat by. */
export function withIdempotencyKey(http: ResultClient, key: string): ResultClient {
  const keyed = (config: RequestConfig | undefined): RequestConfig => ({ ...config, headers: { ...(config?.headers ?? {}), [IDEMPOTENCY_HEADER]: key } });
  return {
    get: (url, config) => http.get(url, config),
    post: (url, body, config) => http.post(url, body, keyed(config)),
    put: (url, body, config) => http.put(url, body, keyed(config)),
    patch: (url, body, config) => http.patch(url, body, keyed(config)),
    delete: (url, config) => http.delete(url, keyed(config)),
  };
}
