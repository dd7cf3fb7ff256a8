// The account sign-in hand-off: the page leaves for the sign-in page and says where it stands
// until it has left, and why when it could not.
import { create } from 'zustand';
import { pageNavigation } from '@/api/unauthorized';
import { getApiBaseUrl, getAuthOrigin, useServerConfigStore } from '@/stores/serverConfig';

/** Why the page is still here: the sign-in page did not answer, the window did not leave for it, or it came back without an account. */
export type SignInFailure = 'unreachable' | 'stayed' | 'returned';

export type SignInPhase = { kind: 'idle' } | { kind: 'opening' } | { kind: 'failed'; why: SignInFailure };

interface SignInHandOffState {
  phase: SignInPhase;
}

export const useSignInHandOff = create<SignInHandOffState>()(() => ({ phase: { kind: 'idle' } }));

/** How long the sign-in page may take to answer the page's check. */
export const SIGN_IN_PROBE_MS = 10_000;
/** How long the window may take to leave for the sign-in page once it answered. */
export const SIGN_IN_LEAVE_MS = 15_000;

/**
 * Set when the page leaves for the sign-in page, cleared when an account token is seen: a page
 * that finds it set and has no token came back from the sign-in without an account, and is not
 * sent there again on its own (that would go round for good).
 */
const LEFT_KEY = 'zorvu:sign-in-left';

function session(): Storage | null {
  try {
    return globalThis.sessionStorage ?? null;
  } catch {
    return null;
  }
}

function markLeft(left: boolean): void {
  try {
    if (left) session()?.setItem(LEFT_KEY, '1');
    else session()?.removeItem(LEFT_KEY);
  } catch {
    // Storage refused: the page only loses the memory of having left.
  }
}

function hasLeft(): boolean {
  try {
    return session()?.getItem(LEFT_KEY) === '1';
  } catch {
    return false;
  }
}

export function signInAddress(): string {
  return `${getAuthOrigin()}?redirect=pos`;
}

/** The back office's address as the operator chose it. */
export function serverAddress(): string {
  return getApiBaseUrl().replace(/\/$/, '');
}

/** Whether the sign-in page answers at all; one seam so that tests can choose the answer. */
export const signInProbe = {
  async answers(address: string): Promise<boolean> {
    const abort = new AbortController();
    const timer = setTimeout(() => abort.abort(), SIGN_IN_PROBE_MS);
    try {
      // An opaque answer is enough: it is another origin's page, only its being there counts.
      await fetch(address, { mode: 'no-cors', credentials: 'omit', cache: 'no-store', signal: abort.signal });
      return true;
    } catch {
      return false;
    } finally {
      clearTimeout(timer);
    }
  },
};

// Each start is one attempt; a later start, a retry or a change of server outdates the earlier.
let attempt = 0;
let leaveTimer: ReturnType<typeof setTimeout> | undefined;

function settle(phase: SignInPhase): void {
  clearTimeout(leaveTimer);
  useSignInHandOff.setState({ phase });
}

/** Sends the operator to the sign-in page, once, unless a hand-off is already under way or has failed. */
export function startSignIn(): void {
  if (useSignInHandOff.getState().phase.kind !== 'idle') return;
  if (hasLeft()) {
    settle({ kind: 'failed', why: 'returned' });
    return;
  }
  const mine = ++attempt;
  const address = signInAddress();
  settle({ kind: 'opening' });
  void signInProbe.answers(address).then((answers) => {
    if (mine !== attempt) return;
    if (!answers) {
      settle({ kind: 'failed', why: 'unreachable' });
      return;
    }
    markLeft(true);
    pageNavigation.assign(address);
    // Still here after the bound: the window refused the page or its redirect, or it never came.
    leaveTimer = setTimeout(() => {
      if (mine === attempt) settle({ kind: 'failed', why: 'stayed' });
    }, SIGN_IN_LEAVE_MS);
  });
}

/** "Try again": a fresh hand-off, whatever the last one came to. */
export function retrySignIn(): void {
  attempt += 1;
  markLeft(false);
  settle({ kind: 'idle' });
  startSignIn();
}

/** "Change the server": back to the server choice; the next choice starts a fresh hand-off. */
export function changeServerFromSignIn(): void {
  attempt += 1;
  markLeft(false);
  settle({ kind: 'idle' });
  useServerConfigStore.getState().changeServer();
}

/** An account token is here: the hand-off, if any, has done its work. */
export function signInCameBack(): void {
  markLeft(false);
}

export function resetSignInHandOffForTests(): void {
  attempt += 1;
  markLeft(false);
  settle({ kind: 'idle' });
}
