// A bare page that loads the real local-first layer on the real HTTP client, the way the app's
// boot does, and hands it to the end-to-end suite and the benchmark.
import { apiClient } from '@/api/client';
import { installReplayTriggers, localDb, replayMutations } from '@/api/localFirst';
import { backgroundDone } from '@/api/localFirst/background';
import { loadStored } from '@/api/localFirst/loadStored';
import { posApi } from '@/api/posApi';
import type { ResultClient } from '@/api/result';

/** The HTTP client with the time spent waiting for the server added up. */
function timedClient(inner: ResultClient) {
  const timing = { serverMs: 0, calls: 0 };
  const time = <T>(call: () => Promise<T>) => async () => {
    const start = performance.now();
    try {
      return await call();
    } finally {
      timing.serverMs += performance.now() - start;
      timing.calls += 1;
    }
  };
  const client: ResultClient = {
    get: (url, options) => time(() => inner.get(url, options))(),
    post: (url, body, options) => time(() => inner.post(url, body, options))(),
    put: (url, body, options) => time(() => inner.put(url, body, options))(),
    patch: (url, body, options) => time(() => inner.patch(url, body, options))(),
    delete: (url, options) => time(() => inner.delete(url, options))(),
  };
  return { client, timing };
}

// The benchmark starts its passes itself, with a timed client.
if (!new URLSearchParams(location.search).has('manual')) installReplayTriggers(apiClient);

Object.assign(window, { localFirstPage: { posApi, localDb, apiClient, replayMutations, timedClient, loadStored, backgroundDone } });
document.getElementById('state')!.textContent = 'ready';
