import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { serverCalls } from '@/stores/serverCalls';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { installLastInput, LAST_INPUT_KEY, lastInputAt } from '../lastInput';
import { useAutoLogout } from '../useAutoLogout';
import { HEARTBEAT_MS, useHeartbeat } from '../useHeartbeat';

vi.mock('@/stores/serverCalls', () => ({ serverCalls: { heartbeat: vi.fn() } }));
const heartbeat = vi.mocked(serverCalls.heartbeat);

const signIn = () => useEmployeeSessionStore.setState({
  isActive: true,
  employee: { id: '1', posUserId: '0', locationId: 1, name: 'A', role: 'cashier', capabilities: { canVoid: false, canRefund: false, canOpenDrawer: false, canApplyDiscount: false, maxDiscountPct: 0 } },
});
const active = () => useEmployeeSessionStore.getState().isActive;

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  heartbeat.mockReset();
});
afterEach(() => vi.useRealTimers());

describe('auto-logout', () => {
  it('signs out after the configured minutes without input', () => {
    useSettingsStore.getState().setAutoLogoutMinutes(1);
    signIn();
    renderHook(() => useAutoLogout());
    act(() => vi.advanceTimersByTime(59_999));
    expect(active()).toBe(true);
    act(() => vi.advanceTimersByTime(1));
    expect(active()).toBe(false);
  });

  it.each(['mousemove', 'keydown', 'pointerdown', 'touchstart'])('restarts the minute on %s', (type) => {
    useSettingsStore.getState().setAutoLogoutMinutes(1);
    signIn();
    renderHook(() => useAutoLogout());
    act(() => vi.advanceTimersByTime(40_000));
    window.dispatchEvent(new Event(type));
    act(() => vi.advanceTimersByTime(40_000));
    expect(active()).toBe(true);
    act(() => vi.advanceTimersByTime(20_000));
    expect(active()).toBe(false);
  });

  it('installs nothing for 0 and stops when the value changes or the app leaves', () => {
    useSettingsStore.getState().setAutoLogoutMinutes(0);
    signIn();
    const { unmount } = renderHook(() => useAutoLogout());
    act(() => vi.advanceTimersByTime(24 * 3_600_000));
    expect(active()).toBe(true);
    act(() => useSettingsStore.getState().setAutoLogoutMinutes(2));
    act(() => vi.advanceTimersByTime(60_000));
    act(() => useSettingsStore.getState().setAutoLogoutMinutes(3));
    act(() => vi.advanceTimersByTime(120_000));
    expect(active()).toBe(true); // re-armed from the start at 3 minutes
    unmount();
    act(() => vi.advanceTimersByTime(3_600_000));
    expect(active()).toBe(true);
    expect(vi.getTimerCount()).toBe(0);
  });
});

describe('auto-logout at program start', () => {
  const START = Date.UTC(2026, 11, 17, 9, 0);
  afterEach(() => useEmployeeSessionStore.getState().endSession());

  it.each([
    ['past the minutes', 5, START - 5 * 60_000 - 1, false],
    ['within the minutes', 5, START - 5 * 60_000, true],
    ['with auto-logout off', 0, START - 24 * 3_600_000, true],
    ['with no input on record', 5, null, true],
  ])('%s the session %s', (_what, minutes, last, survives) => {
    useSettingsStore.getState().setAutoLogoutMinutes(minutes);
    signIn();
    if (last !== null) localStorage.setItem(LAST_INPUT_KEY, String(last));
    installLastInput(START)();
    expect(active()).toBe(survives);
  });

  it('counts a sign-in and the inputs of the signed-in app as inputs', () => {
    vi.setSystemTime(START);
    useSettingsStore.getState().setAutoLogoutMinutes(1);
    const stop = installLastInput(START);
    signIn();
    expect(lastInputAt()).toBe(START);
    renderHook(() => useAutoLogout());
    act(() => vi.advanceTimersByTime(30_000));
    window.dispatchEvent(new Event('pointerdown'));
    expect(lastInputAt()).toBe(START + 30_000);
    stop();
  });
});

describe('heartbeat', () => {
  it('beats at once and then every minute', async () => {
    heartbeat.mockResolvedValue({});
    useTerminalContextStore.getState().setTerminalContext(2, 9);
    const { unmount } = renderHook(() => useHeartbeat(true));
    expect(heartbeat).toHaveBeenCalledWith(9);
    await act(() => vi.advanceTimersByTimeAsync(HEARTBEAT_MS * 2));
    expect(heartbeat).toHaveBeenCalledTimes(3);
    unmount();
    await act(() => vi.advanceTimersByTimeAsync(HEARTBEAT_MS * 2));
    expect(heartbeat).toHaveBeenCalledTimes(3);
  });

  it('skips a beat while the previous one runs, and ignores failures', async () => {
    let finish = () => {};
    heartbeat.mockImplementationOnce(() => new Promise((resolve) => { finish = () => resolve({}); }));
    heartbeat.mockRejectedValue({ status: 0, code: 'NETWORK_ERROR', message: 'x', cause: null });
    useTerminalContextStore.getState().setTerminalContext(2, 9);
    renderHook(() => useHeartbeat(true));
    await act(() => vi.advanceTimersByTimeAsync(HEARTBEAT_MS + 1_000)); // first beat still running at 60 s
    expect(heartbeat).toHaveBeenCalledTimes(1);
    await act(async () => finish());
    await act(() => vi.advanceTimersByTimeAsync(HEARTBEAT_MS));
    expect(heartbeat).toHaveBeenCalledTimes(2);
    await act(() => vi.advanceTimersByTimeAsync(HEARTBEAT_MS));
    expect(heartbeat).toHaveBeenCalledTimes(3);
  });

  it('follows the terminal id and sends nothing without one', async () => {
    heartbeat.mockResolvedValue({});
    useTerminalContextStore.getState().clearTerminalContext();
    renderHook(() => useHeartbeat(true));
    expect(heartbeat).not.toHaveBeenCalled();
    act(() => useTerminalContextStore.getState().setTerminalContext(2, 11));
    expect(heartbeat).toHaveBeenLastCalledWith(11);
  });
});
