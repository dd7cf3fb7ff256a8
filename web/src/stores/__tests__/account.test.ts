import { beforeEach, describe, expect, it, vi } from 'vitest';
import { httpClient } from '@/api/client';
import { useTerminalContextStore } from '../terminalContext';
import { SYNC_EVENT } from '@/api/localFirst/mutationQueue';
import { getBusinessDisplayName, normalizeBusinessProfile, replayWhenAccountKnown, restoreToken, useUserStore } from '../user';

vi.mock('@/api/client', () => ({ httpClient: { get: vi.fn() } }));
const get = vi.mocked(httpClient.get);
const user = () => useUserStore.getState();

beforeEach(() => {
  localStorage.clear();
  useUserStore.setState(useUserStore.getInitialState(), true);
  get.mockReset();
});

describe('business profile', () => {
  it('normalises a record with a name', () => {
    expect(normalizeBusinessProfile({
      id: 42, site_name: ' Corner Cafe ', logo_url: 'https://img/logo.png', contact_phone: ' 555 ', address: '  ', currency: 'EUR', extra: 1,
    })).toEqual({
      id: '42', name: 'Corner Cafe', siteName: 'Corner Cafe', site_name: 'Corner Cafe',
      logoUrl: 'https://img/logo.png', logo_url: 'https://img/logo.png', contactPhone: '555', contact_phone: '555',
      currency: 'EUR', extra: 1,
    });
  });

  it.each([[{ id: 1 }], [{ name: '  ' }], [null], ['Cafe']])('has no profile for %j', (source) => {
    expect(normalizeBusinessProfile(source)).toBeNull();
  });

  it('keeps a text id and falls back to the name for the site name', () => {
    expect(normalizeBusinessProfile({ id: ' b-7 ', name: 'Shop' })).toMatchObject({ id: 'b-7', siteName: 'Shop', site_name: 'Shop' });
    expect(normalizeBusinessProfile({ id: -3, name: 'Shop' })).not.toHaveProperty('id');
  });

  it.each([
    [{ name: ' A ' }, 'A'], [{ name: '', siteName: 'B' }, 'B'], [{ site_name: 'C' }, 'C'], [{}, undefined], [null, undefined],
  ])('display name of %j is %s', (profile, name) => {
    expect(getBusinessDisplayName(profile)).toBe(name);
  });
});

describe('getUserInfo', () => {
  it('fills the store from /business/me', async () => {
    get.mockResolvedValue({ data: {
      user: { id: 31, role: 'owner', addons: { feedback: true } }, business: { name: 'Cafe' }, visits: [1], token: 'a.b.c',
    } });
    await user().getUserInfo();
    expect(get).toHaveBeenCalledWith('/business/me');
    expect(user()).toMatchObject({
      role: 'owner', userId: '31', token: 'a.b.c', isAuthenticated: true, loading: false, error: null,
      addons: { feedback: true }, visits: [1], businessProfile: { name: 'Cafe' },
    });
  });

  it('keeps previous values the reply does not carry', async () => {
    useUserStore.setState({ role: 'admin', userId: '9', token: 't', businessProfile: normalizeBusinessProfile({ name: 'Old' }) });
    get.mockResolvedValue({ data: { userId: 'u-12', token: '  ' } });
    await user().getUserInfo();
    expect(user()).toMatchObject({ role: 'admin', userId: 'u-12', token: 't', businessProfile: { name: 'Old' }, user: { userId: 'u-12' } });
  });

  it.each([
    [{ response: { status: 500, data: { message: 'db down' } } }, 'db down'],
    [new Error('socket hang up'), 'Failed to restore session'],
  ])('records the failure %#', async (failure, message) => {
    useUserStore.setState({ userId: '9' });
    get.mockRejectedValue(failure);
    await expect(user().getUserInfo()).rejects.toMatchObject({ code: expect.any(String) });
    expect(user()).toMatchObject({ loading: false, error: message, userId: '9' });
  });
});

describe('token restore', () => {
  const run = (cookieToken: string | null, storeToken: string | null) => {
    const actions = { setToken: vi.fn(), getUserInfo: vi.fn().mockRejectedValue(new Error('x')), redirect: vi.fn() };
    return { result: restoreToken({ cookieToken, storeToken, ...actions }), ...actions };
  };

  it('stores a new cookie token and refreshes the account', () => {
    const { result, setToken, getUserInfo, redirect } = run('a.b.c', 'old');
    expect(result).toBe('restoring');
    expect(setToken).toHaveBeenCalledWith('a.b.c');
    expect(getUserInfo).toHaveBeenCalledOnce();
    expect(redirect).not.toHaveBeenCalled();
  });

  it('leaves an unchanged token alone', () => {
    const { setToken, getUserInfo } = run('a.b.c', 'a.b.c');
    expect(setToken).not.toHaveBeenCalled();
    expect(getUserInfo).toHaveBeenCalledOnce();
  });

  it.each([[null], ['']])('redirects without a cookie token (%j)', (cookie) => {
    const { result, redirect, getUserInfo } = run(cookie, 'a.b.c');
    expect(result).toBe('redirected');
    expect(redirect).toHaveBeenCalledOnce();
    expect(getUserInfo).not.toHaveBeenCalled();
  });
});

describe('replay when the account becomes known', () => {
  it('asks for a pass once the restore names the account, and again for another account, never when it is lost', async () => {
    document.cookie = 'token=t-1; path=/';
    const passes = vi.fn();
    window.addEventListener(SYNC_EVENT, passes);
    const stop = replayWhenAccountKnown();
    try {
      get.mockResolvedValue({ data: { user: { id: 31 } } });
      await user().getUserInfo();
      expect(passes).toHaveBeenCalledTimes(1);
      // The same account refreshed again: nothing new to send.
      await user().getUserInfo();
      expect(passes).toHaveBeenCalledTimes(1);
      // Another token, not yet read back: no account is known, so nothing goes out.
      document.cookie = 'token=t-2; path=/';
      useUserStore.setState({ loading: false });
      expect(passes).toHaveBeenCalledTimes(1);
      get.mockResolvedValue({ data: { user: { id: 32 } } });
      await user().getUserInfo();
      expect(passes).toHaveBeenCalledTimes(2);
    } finally {
      stop();
      window.removeEventListener(SYNC_EVENT, passes);
      document.cookie = 'token=; path=/; max-age=0';
    }
  });
});

describe('terminal context', () => {
  it.each([
    [[4, 9], [4, 9]], [[4.8, 9.2], [4, 9]], [[4, 0], [null, null]], [[0.5, 3], [null, null]], [['4' as unknown as number, 9], [null, null]],
  ])('setTerminalContext%j stores %j', (args, expected) => {
    useTerminalContextStore.getState().setTerminalContext(...(args as [number, number]));
    const { locationId, terminalId } = useTerminalContextStore.getState();
    expect([locationId, terminalId]).toEqual(expected);
  });

  it('clears and persists', () => {
    useTerminalContextStore.getState().setTerminalContext(2, 3);
    expect(JSON.parse(localStorage.getItem('pos-terminal-context') ?? '{}')).toEqual({ state: { locationId: 2, terminalId: 3 }, version: 0 });
    useTerminalContextStore.getState().clearTerminalContext();
    expect(useTerminalContextStore.getState().locationId).toBeNull();
  });
});
