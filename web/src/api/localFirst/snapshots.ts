import { localDb } from './db';
import { copyParams, requestKey } from './requestKey';
import type { ApiSnapshot, JsonRecord } from './types';

export function findSnapshot(key: string): Promise<ApiSnapshot | undefined> {
  return localDb.apiSnapshots.get(key);
}

/** Remembers the body as the answer to the read of url with these parameters. */
export async function writeSnapshot(url: string, params: JsonRecord | undefined, responseBody: unknown, now = Date.now()) {
  const copy = copyParams(params);
  await localDb.apiSnapshots.put({
    key: requestKey(url, copy),
    method: 'get',
    url,
    ...(copy ? { params: copy } : {}),
    responseBody,
    updatedAt: now,
  });
}
