import axios, { type AxiosInstance } from 'axios';
import { getApiBaseUrl } from '@/stores/serverConfig/origins';
import { readTokenCookie } from './cookies';
import { timeoutFor } from './timeouts';
import { isPlainRecord, toCamelKeys, toSnakeKeys } from './keys';
import { handleUnauthorized } from './unauthorized';

/** Bearer header value for a three-part token, else null. */
export function bearerFor(token: string | null): string | null {
  return token !== null && token.split('.').length === 3 ? `Bearer ${token}` : null;
}

function convertible(body: unknown): boolean {
  return Array.isArray(body) || isPlainRecord(body);
}

/** The HTTP client of the web half; the app key names the app in the sign-in redirect. */
export function createHttpClient(appKey: string): AxiosInstance {
  // No XSRF cookie: requests carry the bearer token. Where the page has a cookie store the library
  // would read that cookie asynchronously before every same-origin send, holding each request back
  // behind the page's start-up work.
  const client = axios.create({ withXSRFToken: false });

  // Nothing here waits (synchronous): a request is handed to the browser in the task that makes it.
  client.interceptors.request.use((config) => {
    config.baseURL = getApiBaseUrl();
    // Every call is bounded; a caller may ask for its own bound.
    if (!config.timeout) config.timeout = timeoutFor(config.method, config.url);
    const bearer = bearerFor(readTokenCookie());
    if (bearer) config.headers.set('Authorization', bearer);
    else config.headers.delete('Authorization');
    if (convertible(config.data)) config.data = toSnakeKeys(config.data);
    if (isPlainRecord(config.params)) config.params = toSnakeKeys(config.params);
    return config;
  }, undefined, { synchronous: true });

  client.interceptors.response.use(
    (response) => {
      if (convertible(response.data)) response.data = toCamelKeys(response.data);
      return response;
    },
    (error: unknown) => {
      if (axios.isAxiosError(error) && error.response) {
        if (convertible(error.response.data)) error.response.data = toCamelKeys(error.response.data);
        if (error.response.status === 401) handleUnauthorized(appKey);
      }
      return Promise.reject(error);
    },
  );

  return client;
}
