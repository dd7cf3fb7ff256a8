import { backgroundDone } from '@/api/localFirst/background';
import { localDb } from '@/api/localFirst/db';
import { snapshotMemory } from '@/api/localFirst/snapshotMemory';
import { forgetServerIds } from '@/api/localFirst/serverIds';
import type { ApiError, ApiResult, RequestConfig, ResultClient } from '@/api/localFirst/types';
import { vi } from 'vitest';

export interface SentCall {
  method: 'get' | 'post' | 'put' | 'patch' | 'delete';
  url: string;
  body?: unknown;
  config?: RequestConfig;
}

export type Responder = (call: SentCall) => ApiResult<unknown> | Promise<ApiResult<unknown>>;

/** A result-returning client that records every call and answers through the responder. */
export function fakeHttp(responder: Responder = () => ({ ok: true, data: {} })) {
  const calls: SentCall[] = [];
  const answer = (call: SentCall) => {
    calls.push(call);
    return Promise.resolve(responder(call));
  };
  const http: ResultClient = {
    get: (url, config) => answer({ method: 'get', url, config }) as never,
    post: (url, body, config) => answer({ method: 'post', url, body, config }) as never,
    put: (url, body, config) => answer({ method: 'put', url, body, config }) as never,
    patch: (url, body, config) => answer({ method: 'patch', url, body, config }) as never,
    delete: (url, config) => answer({ method: 'delete', url, config }) as never,
  };
  return { http, calls };
}

export const ok = (data: unknown): ApiResult<unknown> => ({ ok: true, data });
export const refused = (status: number, code: ApiError['code'], message: string): ApiResult<unknown> => ({
  ok: false,
  error: { status, code, message, cause: undefined },
});
export const unreachable = (): ApiResult<unknown> => refused(0, 'NETWORK_ERROR', 'Unable to reach the server. Check your connection.');
export const timedOut = (): ApiResult<unknown> => refused(0, 'TIMEOUT', 'Request timed out. Please try again.');

export function setOnline(online: boolean) {
  vi.spyOn(navigator, 'onLine', 'get').mockReturnValue(online);
}

export async function clearLocalDb() {
  await backgroundDone();
  snapshotMemory.forgetAll();
  forgetServerIds();
  await Promise.all([localDb.apiSnapshots.clear(), localDb.apiMutations.clear(), localDb.apiRequestLog.clear(), localDb.apiIdLinks.clear()]);
}

/** Lets fire-and-forget work (a replay pass after an online write) finish. */
export async function settle(rounds = 20) {
  for (let i = 0; i < rounds; i += 1) await new Promise((resolve) => setTimeout(resolve, 0));
}
