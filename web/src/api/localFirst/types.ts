// Shapes shared by the local-first layer: its three tables and the client it sits on.

/** The one error record of every server call. */
export interface ApiError {
  status: number;
  code:
    | 'NETWORK_ERROR'
    | 'TIMEOUT'
    | 'UNAUTHORIZED'
    | 'FORBIDDEN'
    | 'NOT_FOUND'
    | 'CONFLICT'
    | 'VALIDATION'
    | 'RATE_LIMITED'
    | 'SERVER_ERROR'
    | 'UNKNOWN';
  message: string;
  cause?: unknown;
}

export type ApiResult<T = unknown> = { ok: true; value: T } | { ok: false; error: ApiError };

export type QueryParams = Record<string, unknown>;
export interface RequestConfig {
  params?: QueryParams;
}

/** The result-returning HTTP client this layer sits on; `localFirstClient` offers the same shape. */
export interface ResultClient {
  get<T = unknown>(url: string, config?: RequestConfig): Promise<ApiResult<T>>;
  post<T = unknown>(url: string, body?: unknown, config?: RequestConfig): Promise<ApiResult<T>>;
  put<T = unknown>(url: string, body?: unknown, config?: RequestConfig): Promise<ApiResult<T>>;
  patch<T = unknown>(url: string, body?: unknown, config?: RequestConfig): Promise<ApiResult<T>>;
  delete<T = unknown>(url: string, config?: RequestConfig): Promise<ApiResult<T>>;
}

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
