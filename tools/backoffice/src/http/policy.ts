/**
 * The desktop program's content security policy for its pages, as the stand-in serves the built
 * web half: what passes here passes in the program. Image hosts are added per run.
 */
export function pagePolicy(imageOrigins: readonly string[] = []): string {
  return [
    "default-src 'self'",
    "script-src 'self'",
    "style-src 'self' 'unsafe-inline'",
    ['img-src', "'self'", 'asset:', 'https://asset.localhost', ...imageOrigins, 'data:', 'blob:'].join(' '),
    "font-src 'self' data:",
    "connect-src 'self' https: wss: http://localhost:* ws://localhost:* http://127.0.0.1:* ws://127.0.0.1:*",
    "frame-src 'none'",
    "object-src 'none'",
    "base-uri 'self'",
  ].join('; ');
}
