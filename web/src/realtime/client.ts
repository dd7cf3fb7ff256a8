import { readTokenCookie } from '@/api/cookies';
import { getWebSocketBaseUrl } from '@/stores/serverConfig/origins';
import { RealtimeClient } from './RealtimeClient';

/** The one realtime client; its address is fixed now, from the server choice of this page load. */
export const realtimeClient = new RealtimeClient(`${getWebSocketBaseUrl()}/pos/ws`, readTokenCookie);
