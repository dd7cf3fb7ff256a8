import { asApiError } from './rules';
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
