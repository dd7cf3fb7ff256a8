import type { TokenSigner } from './auth/tokens.ts';
import type { Faults } from './control/faults.ts';
import type { Journal } from './control/journal.ts';
import type { Repeats } from './http/repeats.ts';
import type { RealtimeHub } from './realtime/hub.ts';
import type { Store } from './store/store.ts';

export interface BackofficeOptions {
  /** 0 for a free port. */
  port: number;
  /** A built web half to serve on the same origin as the API. */
  webDist?: string;
  /** Where the sign-in page sends the desktop program back, with the token in the fragment. */
  desktopReturn?: string;
  /** More page origins CORS lets call the API (a web half served from elsewhere). */
  allowOrigins?: string[];
  /** False leaves `Idempotency-Key` out of the CORS allow-list, as a back office that does not know it. */
  idempotencyInCors?: boolean;
  /** The token-signing key kept across restarts; a fresh one when absent. */
  signingKey?: Buffer;
}

/** What every route module gets: the data, the realtime channel, and the server's own address. */
export interface AppContext {
  store: Store;
  realtime: RealtimeHub;
  tokens: TokenSigner;
  journal: Journal;
  faults: Faults;
  repeats: Repeats;
  options: BackofficeOptions;
  /** "http://127.0.0.1:<port>", known once listening. */
  origin: string;
}
