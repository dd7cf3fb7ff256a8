import { readRawCookie } from '@/api/cookies';

/** The `token` cookie as the gate reads it: up to the next "=" or the end, not decoded. */
export function gateTokenCookie(): string | null {
  const raw = readRawCookie('token');
  const token = raw?.split('=')[0] ?? '';
  return token === '' ? null : token;
}
