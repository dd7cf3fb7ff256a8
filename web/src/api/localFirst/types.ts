// Shapes shared by the local-first layer: its three tables and the client it sits on.
import type { ApiError } from '../errors';
import type { ApiResult, RequestOptions, ResultClient } from '../result';

export type { ApiError, ApiResult, ResultClient };

/** The options this layer passes on; it remembers and queues only `params`. */
export type RequestConfig = RequestOptions;
export type QueryParams = Record<string, unknown>;

export type ReadMethod = 'get';
export type WriteMethod = 'post' | 'put' | 'patch' | 'delete';
export type Method = ReadMethod | WriteMethod;

export type JsonRecord = Record<string, unknown>;

export interface ApiSnapshot {
  key: string;
  method: ReadMethod;
  url: string;
  params?: JsonRecord;
  responseBody: unknown;
  updatedAt: number;
  /** The account the answer was given to; another account's is never served. */
  account?: string;
}

export type MutationStatus = 'pending' | 'syncing' | 'failed';

export interface ApiMutation {
  id: string;
  method: WriteMethod;
  url: string;
  params?: JsonRecord;
  requestBody?: unknown;
  optimisticResponse: JsonRecord;
  status: MutationStatus;
  retries: number;
  lastError?: string;
  createdAt: number;
  updatedAt: number;
  /** The account it was made under; it is sent only with that account's token. */
  account?: string;
  /** Its sending was cut off by the page ending: the back office may already have applied it. */
  uncertain?: boolean;
  /** A create's root and the local id it answered with (`<root>/<id>`), indexed. */
  localKey?: string;
}

/** A reconciled create: writes still naming its local id go to the server's id. */
export interface ApiIdLink {
  /** The create root and the local id: "/pos/orders/1797443540532". */
  key: string;
  root: string;
  localId: string;
  serverId: number | string;
  createdAt: number;
}

export type RequestOutcome = 'ok' | 'cached' | 'queued' | 'failed';

export interface ApiRequestLogEntry {
  id: string;
  method: Method;
  url: string;
  params?: JsonRecord;
  requestBody?: unknown;
  responseBody?: unknown;
  status: RequestOutcome;
  error?: string;
  createdAt: number;
  updatedAt: number;
}
