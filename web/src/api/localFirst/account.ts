import { readTokenCookie } from '../cookies';

/**
 * The account the layer works for: the one whose token the HTTP client sends right now, or
 * undefined while that is not known; and that account's business. Queued work belongs to the
 * business: a write queued under one account is sent under another account of the same business.
 * The app sets the sources at start-up; the layer itself knows nothing of sign-in.
 */
let source: () => string | undefined = () => undefined;
let businessSource: () => string | undefined = () => undefined;

export function setAccountSource(read: () => string | undefined, readBusiness: () => string | undefined = () => undefined): void {
  source = read;
  businessSource = readBusiness;
}

function known(read: () => string | undefined): string | undefined {
  try {
    const value = read();
    return typeof value === 'string' && value !== '' ? value : undefined;
  } catch {
    return undefined;
  }
}

export function currentAccount(): string | undefined {
  return known(source);
}

/** The business of the current account; undefined while the account is not known. */
export function currentBusiness(): string | undefined {
  return currentAccount() === undefined ? undefined : known(businessSource);
}

/** What queued work carries of its owner: the account, and its business when known. */
export function ownerNow(): { account?: string; business?: string } {
  const account = currentAccount();
  const business = currentBusiness();
  return { ...(account !== undefined ? { account } : {}), ...(business !== undefined ? { business } : {}) };
}

/**
 * Whether queued work may be sent now: made under the current account, or under another
 * account of the same business. Another business's work waits.
 */
export function ownsQueued(owner: { account?: string; business?: string }): boolean {
  const account = currentAccount();
  if (owner.account === account) return true;
  const business = currentBusiness();
  return business !== undefined && owner.business === business;
}

/** A short fingerprint of a token: copies are keyed by it, never by the token itself. */
function fingerprint(text: string): string {
  let a = 0x811c9dc5;
  let b = 0x01000193;
  for (let i = 0; i < text.length; i += 1) {
    const code = text.charCodeAt(i);
    a = Math.imul(a ^ code, 0x01000193) >>> 0;
    b = Math.imul(b ^ code, 0x5bd1e995) >>> 0;
  }
  return a.toString(16).padStart(8, '0') + b.toString(16).padStart(8, '0');
}

/** The token the HTTP client sends as an owner, for copies made before its account is known. */
export function tokenOwner(): string | undefined {
  if (typeof document === 'undefined') return undefined;
  const token = readTokenCookie();
  return token ? `token:${fingerprint(token)}` : undefined;
}

/**
 * Whose remembered reads these are: the account, else (not known yet) the token sent; a copy made
 * under a token belongs to the account that token turns out to be, and to no other.
 */
export function readOwner(): string | undefined {
  return currentAccount() ?? tokenOwner();
}

/**
 * Whose remembered reads a write made under the account changes: the account's, and, while it is
 * the account signed in, the copies made under its token before it was known.
 */
export function readOwnersOf(account: string | undefined): Array<string | undefined> {
  const token = account !== undefined && account === currentAccount() ? tokenOwner() : undefined;
  return token === undefined ? [account] : [account, token];
}
