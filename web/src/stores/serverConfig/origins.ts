import { buildSettings } from '@/config/settings';
import { normaliseAddress, parseHttpUrl } from './address';
import { readStoredChoice } from './storedChoice';

/** The API base, always ending in exactly one "/". */
export function getApiBaseUrl(): string {
  const choice = readStoredChoice();
  if (choice.mode === 'self_host' && choice.customApiUrl) return normaliseAddress(choice.customApiUrl);
  return normaliseAddress(buildSettings.hostedApiOrigin);
}

/** The realtime base: the API base with ws/wss for http/https and no trailing "/". */
export function getWebSocketBaseUrl(): string {
  const base = getApiBaseUrl().replace(/\/$/, '');
  const scheme = base.startsWith('https://') ? 'wss://' : 'ws://';
  return scheme + base.replace(/^https?:\/\//, '');
}

/**
 * The sign-in address without a trailing "/". A stored self-hosted sign-in address is used only
 * when it is an http or https address: it becomes the page location.
 */
export function getAuthOrigin(): string {
  const choice = readStoredChoice();
  if (choice.mode === 'self_host' && choice.authUrl && parseHttpUrl(choice.authUrl)) {
    return choice.authUrl.replace(/\/$/, '');
  }
  return buildSettings.hostedAuthOrigin.replace(/\/+$/, '');
}
