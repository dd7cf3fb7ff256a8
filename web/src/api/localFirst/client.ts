import { reportStorageRefused } from '../storageHealth';
import { readOwner } from './account';
import { bestEffort } from './bestEffort';
import { keepBooks } from './books';
import { loadStored, loadStoredSoon } from './loadStored';
import { copyParams, jsonCopy, requestKey } from './requestKey';
import { createRefused, isNetworkLike, isOnline, isQueueable, NEEDS_CONNECTION, networkError, OFFLINE_NO_COPY } from './rules';
import { rowId } from './identity';
import { mayNameLocalIds, noteServerCreated } from './serverIds';
import { fail, keyed, keyedNow, send, sendWrite } from './transport';
import { startReplay } from './triggers';
import type { ApiResult, RequestConfig, ResultClient, WriteMethod } from './types';

/** Reads remembered per request key and writes queued when the server cannot be reached. */
export function localFirstClient(http: ResultClient): ResultClient {
  async function get<T>(url: string, config?: RequestConfig): Promise<ApiResult<T>> {
    const params = copyParams(config?.params);
    const key = requestKey(url, params);
    // Its copy is written later, for the account the answer is given to now.
    const account = readOwner();
    const answerFromCopy = async (): Promise<ApiResult<T> | undefined> => {
      const snapshot = await (await loadStored()).answerFromSnapshot(key, { method: 'get', url, params });
      return snapshot ? { ok: true, data: snapshot.responseBody as T } : undefined;
    };

    if (!isOnline()) return (await answerFromCopy()) ?? fail(networkError(OFFLINE_NO_COPY));

    const result = await send(() => http.get<T>(url, config));
    if (result.ok) {
      // The answer does not wait for its copy to be written, nor, on the first read, for the
      // database side to load and open: that waits for the page to be idle after drawing the
      // answer. Every later call of the layer starts its database work after this one's, so none
      // of them can read or patch the remembered lists without it.
      void keepBooks(() =>
        loadStoredSoon().then(async ({ logRequest, writeSnapshot }) => {
          await bestEffort('remembering the read', () => writeSnapshot(url, params, result.data, account));
          await bestEffort('the request log', () => logRequest({ method: 'get', url, params, responseBody: result.data, status: 'ok' }));
        }, (error: unknown) => reportStorageRefused('local database: remembering the read', error)),
      );
      return result;
    }
    if (isNetworkLike(result.error)) {
      const cached = await answerFromCopy();
      if (cached) return cached;
    }
    await bestEffort('the request log', async () => (await loadStored()).logRequest({ method: 'get', url, params, status: 'failed', error: result.error.message }));
    return result;
  }

  async function write<T>(method: WriteMethod, givenUrl: string, body: unknown, config?: RequestConfig): Promise<ApiResult<T>> {
    const params = copyParams(config?.params);
    const queueable = isQueueable(givenUrl);
    const asGiven = { method, url: givenUrl, requestBody: method === 'delete' ? undefined : jsonCopy(body) };
    const stored = loadStored();
    stored.catch(() => undefined);
    // A write never goes out with a local id: a reconciled one becomes the server's id, and one
    // whose create is still queued waits behind it, or fails with it when it was refused. One
    // naming only ids the back office gave (a sale's payment) has nothing to look up.
    const { write: addressed, waitsFor } =
      queueable && mayNameLocalIds(asGiven) ? await (await stored).resolveLocalIds(asGiven) : { write: asGiven, waitsFor: undefined };
    const { url, requestBody } = addressed;
    if (waitsFor?.status === 'failed') return fail(createRefused(waitsFor.lastError));

    if (!isOnline() || waitsFor) {
      if (!queueable) return fail(networkError(NEEDS_CONNECTION));
      return { ok: true, data: (await (await stored).queueWrite({ method, url, params, requestBody })) as T };
    }

    // Sent under the key it would be queued under: should no answer come, the back office
    // recognises the queued copy as the same write.
    const key = queueable ? rowId('api_', Date.now()) : undefined;
    const sendConfig = key === undefined ? config : (keyedNow(config, key) ?? (await keyed(config, key)));
    const result = await sendWrite<T>(http, method, url, addressed === asGiven ? body : requestBody, sendConfig);
    if (result.ok) {
      // Accepted by the server: nothing below may turn this into a failure or a queued copy. The
      // answer goes now; its list patch and log line follow, in order, without holding the next sale.
      noteServerCreated({ method, url }, result.data);
      const account = readOwner();
      void keepBooks(async () => {
        await bestEffort('patching the lists', async () => (await stored).patchCachedLists(method, url, requestBody, result.data, account));
        await bestEffort('the request log', async () => (await stored).logRequest({ method, url, params, requestBody, responseBody: result.data, status: 'ok' }));
      });
      startReplay(http);
      return result;
    }
    if (queueable && isNetworkLike(result.error)) {
      const lastError = result.error.message;
      // Timed out: it was sent and may have been applied.
      const uncertain = result.error.code === 'TIMEOUT';
      return { ok: true, data: (await (await stored).queueWrite({ method, url, params, requestBody, lastError, id: key, uncertain })) as T };
    }
    await bestEffort('the request log', async () => (await stored).logRequest({ method, url, params, requestBody, status: 'failed', error: result.error.message }));
    return result;
  }

  // A failing local database still answers with a failed result, never a thrown exception.
  const guarded = <T>(call: () => Promise<ApiResult<T>>) => call().catch((error: unknown) => fail<T>(error));
  return {
    get: (url, config) => guarded(() => get(url, config)),
    post: (url, body, config) => guarded(() => write('post', url, body, config)),
    put: (url, body, config) => guarded(() => write('put', url, body, config)),
    patch: (url, body, config) => guarded(() => write('patch', url, body, config)),
    delete: (url, config) => guarded(() => write('delete', url, undefined, config)),
  };
}
