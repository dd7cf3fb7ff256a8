import type { AxiosInstance, AxiosRequestConfig } from 'axios';
import { toApiError, type ApiError } from './errors';

export type ApiResult<T> = { ok: true; data: T } | { ok: false; error: ApiError };

/** Per-request options; `params` are the query parameters. */
export type RequestOptions = Pick<AxiosRequestConfig, 'params' | 'headers' | 'signal' | 'timeout'>;

/** The HTTP client's calls as results: the converted reply body, or the `ApiError` of the failure. */
export interface ResultClient {
  get<T = unknown>(path: string, options?: RequestOptions): Promise<ApiResult<T>>;
  post<T = unknown>(path: string, body?: unknown, options?: RequestOptions): Promise<ApiResult<T>>;
  put<T = unknown>(path: string, body?: unknown, options?: RequestOptions): Promise<ApiResult<T>>;
  patch<T = unknown>(path: string, body?: unknown, options?: RequestOptions): Promise<ApiResult<T>>;
  delete<T = unknown>(path: string, options?: RequestOptions): Promise<ApiResult<T>>;
}

async function settle<T>(call: Promise<{ data: T }>): Promise<ApiResult<T>> {
  try {
    const reply = await call;
    return { ok: true, data: reply.data };
  } catch (failure) {
    return { ok: false, error: toApiError(failure) };
  }
}

export function createResultClient(http: AxiosInstance): ResultClient {
  return {
    get: (path, options) => settle(http.get(path, options)),
    post: (path, body, options) => settle(http.post(path, body, options)),
    put: (path, body, options) => settle(http.put(path, body, options)),
    patch: (path, body, options) => settle(http.patch(path, body, options)),
    delete: (path, options) => settle(http.delete(path, options)),
  };
}

/** The value of a result, or its `ApiError` thrown; a failure while waiting is thrown as an `ApiError` too. */
export async function unwrapResult<T>(pending: Promise<ApiResult<T>> | ApiResult<T>): Promise<T> {
  let result: ApiResult<T>;
  try {
    result = await pending;
  } catch (failure) {
    throw toApiError(failure);
  }
  if (result.ok) return result.data;
  throw result.error;
}
