import { createHttpClient } from './httpClient';
import { createResultClient } from './result';

/** The one HTTP client of the web half, for the app key "pos". */
export const httpClient = createHttpClient('pos');

/** The same client returning results instead of throwing. */
export const apiClient = createResultClient(httpClient);
