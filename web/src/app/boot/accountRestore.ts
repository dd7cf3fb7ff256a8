import { httpClient } from '@/api/client';
import { readRawCookie } from '@/api/cookies';
import { pageNavigation } from '@/api/unauthorized';
import { getAuthOrigin } from '@/stores/serverConfig';

export interface AccountSummary {
  userId: string | null;
  businessName: string | null;
}

/** The `token` cookie as the gate reads it: up to the next "=" or the end, not decoded. */
export function gateTokenCookie(): string | null {
  const raw = readRawCookie('token');
  const token = raw?.split('=')[0] ?? '';
  return token === '' ? null : token;
}

export function redirectToSignIn(): void {
  pageNavigation.assign(`${getAuthOrigin()}?redirect=pos`);
}

function text(value: unknown): string | null {
  return typeof value === 'string' && value.trim() !== '' ? value.trim() : null;
}

/** Looks the account up with the cookie token (the reply is already camelCase). */
export async function lookUpAccount(): Promise<AccountSummary> {
  const { data } = await httpClient.get<Record<string, unknown>>('/business/me');
  const reply = data !== null && typeof data === 'object' ? data : {};
  const user = (reply.user ?? {}) as Record<string, unknown>;
  const business = (reply.business ?? reply.profile ?? reply) as Record<string, unknown>;
  const id = reply.userId ?? user.id;
  return {
    userId: typeof id === 'number' || typeof id === 'string' ? String(id) : null,
    businessName: text(business.name) ?? text(business.siteName),
  };
}
