export { useServerConfigStore, type SelfHostOutcome, type ServerConfigState } from './store';
export { getApiBaseUrl, getAuthOrigin, getWebSocketBaseUrl } from './origins';
export { resolveAssetUrl, type ResolveAssetOptions } from './assets';
export { checkServerAddress, isValidServerAddress, normaliseAddress, type AddressVerdict } from './address';
export { SERVER_CONFIG_KEY, type ServerMode } from './storedChoice';
