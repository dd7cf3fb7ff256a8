export { apiClient, httpClient } from './client';
export { bearerFor, createHttpClient } from './httpClient';
export { createResultClient, unwrapResult, type ApiResult, type RequestOptions, type ResultClient } from './result';
export { API_ERROR_MESSAGES, isApiError, toApiError, type ApiError, type ApiErrorCode } from './errors';
export { camelToSnake, snakeToCamel, toCamelKeys, toSnakeKeys } from './keys';
export { readCookie, readTokenCookie } from './cookies';
export { createPosApi, localFirst, posApi, type PosApi } from './posApi';
export { createQueryClient } from './queryClient';
export { installReplayTriggers, localDb, QUEUED_EVENT, SYNC_EVENT } from './localFirst';
