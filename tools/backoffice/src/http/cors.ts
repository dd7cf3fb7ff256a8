import type { IncomingMessage, ServerResponse } from 'node:http';

/** The desktop program's page origin. */
export const DESKTOP_ORIGIN = 'zorvu://pos';

const METHODS = 'GET, POST, PUT, PATCH, DELETE, OPTIONS';
const HEADERS = 'Authorization, Content-Type, Accept';

export interface CorsOptions {
  allowOrigins?: string[];
  idempotencyInCors?: boolean;
}

/** Adds CORS answers for the desktop origin; true when the request was a preflight and is answered. */
export function applyCors(req: IncomingMessage, res: ServerResponse, ownOrigin: string, options: CorsOptions = {}): boolean {
  const origin = req.headers.origin;
  if (origin === DESKTOP_ORIGIN || origin === ownOrigin || (origin !== undefined && (options.allowOrigins ?? []).includes(origin))) {
    res.setHeader('Access-Control-Allow-Origin', origin);
    res.setHeader('Access-Control-Allow-Credentials', 'true');
    res.setHeader('Vary', 'Origin');
    if (req.method === 'OPTIONS' && req.headers['access-control-request-method']) {
      res.setHeader('Access-Control-Allow-Methods', METHODS);
      res.setHeader('Access-Control-Allow-Headers', options.idempotencyInCors === false ? HEADERS : `${HEADERS}, Idempotency-Key`);
      res.setHeader('Access-Control-Max-Age', '600');
      res.writeHead(204).end();
      return true;
    }
  }
  return false;
}
