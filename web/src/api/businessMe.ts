import { httpClient } from './client';

/**
 * The signed-in account and its business: GET /business/me on the HTTP client itself (bearer
 * token, camelCase keys), never remembered, queued or logged by the local-first layer. The body
 * as it came; failures are thrown as the client throws them.
 */
export async function getBusinessMe(): Promise<unknown> {
  return (await httpClient.get('/business/me')).data;
}
