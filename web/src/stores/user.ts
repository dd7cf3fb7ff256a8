import { getBusinessMe } from '@/api/businessMe';
import { readTokenCookie } from '@/api/cookies';
import { toApiError } from '@/api/errors';
import { SYNC_EVENT } from '@/api/localFirst/events';
import { createPersistedStore } from './persist';
import { isRecord } from '@/lib/records';

export type BusinessProfileRecord = Record<string, unknown> & {
  id?: string;
  name: string;
  siteName: string;
  site_name: string;
  logoUrl?: string;
  logo_url?: string;
  contactPhone?: string;
  contact_phone?: string;
  address?: string;
  currency?: string;
  timezone?: string;
};

export interface Addons {
  feedback: boolean;
  about: boolean;
  contact: boolean;
  landing: boolean;
  [name: string]: unknown;
}

interface UserData {
  user: Record<string, unknown> | null;
  businessProfile: BusinessProfileRecord | null;
  token: string | null;
  isAuthenticated: boolean;
  role: string | null;
  userId: string | null;
  /** The token `userId` was read with: the account is known only while that token is the one sent. */
  accountToken: string | null;
  addons: Addons;
  visits: unknown[];
}

interface UserState extends UserData {
  loading: boolean;
  error: string | null;
  setToken: (token: string | null) => void;
  getUserInfo: () => Promise<void>;
}

function text(value: unknown): string | undefined {
  if (typeof value !== 'string') return undefined;
  const trimmed = value.trim();
  return trimmed === '' ? undefined : trimmed;
}

/** A positive number as decimal text, a non-blank text as it is, else undefined. */
function idText(value: unknown, trim: boolean): string | undefined {
  if (typeof value === 'number') return Number.isFinite(value) && value > 0 ? String(Math.trunc(value)) : undefined;
  if (typeof value === 'string' && value.trim() !== '') return trim ? value.trim() : value;
  return undefined;
}

/** The profile shown and printed for the account, or null without a name. */
export function normalizeBusinessProfile(source: unknown): BusinessProfileRecord | null {
  if (!isRecord(source)) return null;
  const name = text(source.name) ?? text(source.siteName) ?? text(source.site_name);
  if (name === undefined) return null;
  const siteName = text(source.siteName) ?? text(source.site_name) ?? name;
  const profile: BusinessProfileRecord = { ...source, name, siteName, site_name: siteName };
  const optional: Record<string, string | undefined> = {
    id: idText(source.id, true),
    logoUrl: text(source.logoUrl) ?? text(source.logo_url),
    contactPhone: text(source.contactPhone) ?? text(source.contact_phone),
    address: text(source.address),
    currency: text(source.currency),
    timezone: text(source.timezone),
  };
  optional.logo_url = optional.logoUrl;
  optional.contact_phone = optional.contactPhone;
  for (const [key, value] of Object.entries(optional)) {
    if (value === undefined) delete profile[key];
    else profile[key] = value;
  }
  return profile;
}

export function getBusinessDisplayName(profile: unknown): string | undefined {
  if (!isRecord(profile)) return undefined;
  return text(profile.name) ?? text(profile.siteName) ?? text(profile.site_name);
}

const NO_ADDONS: Addons = { feedback: false, about: false, contact: false, landing: false };

export const useUserStore = createPersistedStore<UserState, UserData>(
  (set, get) => ({
    user: null,
    businessProfile: null,
    token: null,
    isAuthenticated: false,
    loading: false,
    error: null,
    role: null,
    userId: null,
    accountToken: null,
    addons: { ...NO_ADDONS },
    visits: [],
    setToken: (token) => set({ token }),
    getUserInfo: async () => {
      set({ loading: true, error: null });
      const sentWith = readTokenCookie();
      try {
        const reply = await getBusinessMe();
        const body = isRecord(reply) ? reply : {};
        const user = isRecord(body.user) ? body.user : body;
        const previous = get();
        const profileSource = body.business ?? body.profile ?? body;
        set({
          role: typeof user.role === 'string' ? user.role : previous.role,
          userId: idText(body.userId, false) ?? idText(user.id, false) ?? previous.userId,
          accountToken: sentWith,
          token: text(body.token) !== undefined ? (body.token as string) : previous.token,
          user,
          businessProfile: normalizeBusinessProfile(profileSource) ?? previous.businessProfile,
          isAuthenticated: true,
          loading: false,
          addons: isRecord(user.addons) ? (user.addons as Addons) : previous.addons,
          visits: Array.isArray(body.visits) ? body.visits : previous.visits,
        });
      } catch (failure) {
        const error = toApiError(failure);
        const body = (failure as { response?: { data?: unknown } }).response?.data;
        const message = isRecord(body) && typeof body.message === 'string' && body.message !== '' ? body.message : 'Failed to restore session';
        set({ loading: false, error: message });
        throw error;
      }
    },
  }),
  {
    name: 'user-store',
    partialize: ({ user, businessProfile, token, isAuthenticated, role, userId, accountToken, addons, visits }) =>
      ({ user, businessProfile, token, isAuthenticated, role, userId, accountToken, addons, visits }),
  },
);

/**
 * Account restore at page load: with a `token` cookie, remember it and refresh the account in
 * the background; without one, leave for the sign-in page.
 */
export function restoreToken(options: {
  cookieToken: string | null;
  storeToken: string | null;
  setToken: (token: string) => void;
  getUserInfo: () => Promise<unknown>;
  redirect: () => void;
}): 'restoring' | 'redirected' {
  if (options.cookieToken) {
    if (options.cookieToken !== options.storeToken) options.setToken(options.cookieToken);
    options.getUserInfo().catch(() => {});
    return 'restoring';
  }
  options.redirect();
  return 'redirected';
}

/** The signed-in account, while the token it was read with is the one the HTTP client sends. */
export function currentAccountId(): string | undefined {
  const { userId, accountToken } = useUserStore.getState();
  return userId !== null && accountToken !== null && accountToken === readTokenCookie() ? userId : undefined;
}

/** The signed-in account's business, while that account is known. */
export function currentBusinessId(): string | undefined {
  if (currentAccountId() === undefined) return undefined;
  const id = useUserStore.getState().businessProfile?.id;
  return typeof id === 'string' && id !== '' ? id : undefined;
}

/**
 * Asks for a replay pass whenever the account becomes known or another one is signed in: its
 * queued writes are sent only under it, and the start-up pass may have run before the account
 * restore answered. Returns the way to stop.
 */
export function replayWhenAccountKnown(): () => void {
  let known = currentAccountId();
  return useUserStore.subscribe(() => {
    const account = currentAccountId();
    if (account === known) return;
    known = account;
    if (account !== undefined) window.dispatchEvent(new CustomEvent(SYNC_EVENT));
  });
}
