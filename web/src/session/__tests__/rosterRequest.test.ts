// @vitest-environment node
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { serverCalls } from '@/stores/serverCalls';
import { arrivedRoster, dropEarlyRoster, EARLY_ROSTER_KEEP_MS, earlyRosterSettled, requestRosterEarly, takeRoster } from '../rosterRequest';

vi.mock('@/stores/serverCalls', () => ({ serverCalls: { getLocationRoster: vi.fn() } }));
const roster = vi.mocked(serverCalls.getLocationRoster);

beforeEach(() => {
  roster.mockReset();
  let n = 0;
  roster.mockImplementation(async () => ({ roster: [], request: (n += 1) }));
  // Nothing left over from an earlier case.
  void takeRoster('none');
  roster.mockClear();
});

describe('the early roster request', () => {
  it('is taken once by the screen of the same location: no second request', async () => {
    requestRosterEarly(3);
    expect(roster).toHaveBeenCalledTimes(1);
    expect(await takeRoster(3)).toEqual({ roster: [], request: 2 });
    expect(roster).toHaveBeenCalledTimes(1);
    // A retry asks afresh.
    await takeRoster(3);
    expect(roster).toHaveBeenCalledTimes(2);
  });

  it.each([
    ['another location', 4, 0],
    ['too old', 3, EARLY_ROSTER_KEEP_MS + 1],
  ])('is not used when it is for %s', async (_, location, age) => {
    requestRosterEarly(3);
    await takeRoster(location, Date.now() + age);
    expect(roster).toHaveBeenCalledTimes(2);
    expect(roster).toHaveBeenLastCalledWith(location);
  });

  it.each([
    ['a reply', (reply: Promise<unknown>) => reply],
    ['a failure', (reply: Promise<unknown>) => reply.then(() => Promise.reject(new Error('Network Error')))],
  ])('is settled for the start-up reads by %s, not before, whether taken yet or not', async (_, outcome) => {
    let answer = () => {};
    const reply = new Promise<unknown>((done) => {
      answer = () => done({ roster: [] });
    });
    roster.mockImplementationOnce(() => outcome(reply));
    requestRosterEarly(3);
    let settled = false;
    void earlyRosterSettled().then(() => {
      settled = true;
    });
    dropEarlyRoster();
    await Promise.resolve();
    expect(settled).toBe(false);
    answer();
    await earlyRosterSettled();
    expect(settled).toBe(true);
  });

  it('hands its failure to the screen that takes it, and none before', async () => {
    roster.mockRejectedValueOnce(new Error('Network Error'));
    requestRosterEarly(3);
    await new Promise((resolve) => setTimeout(resolve, 0));
    await expect(takeRoster(3)).rejects.toThrow('Network Error');
  });

  it('is at hand once it has come, for its location while recent, until taken or dropped', async () => {
    let answer: (value: unknown) => void = () => undefined;
    roster.mockReturnValueOnce(new Promise((resolve) => { answer = resolve; }));
    requestRosterEarly(3);
    expect(arrivedRoster(3)).toBeUndefined();
    answer({ roster: ['Sam'] });
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(arrivedRoster(3)).toEqual({ value: { roster: ['Sam'] } });
    expect(arrivedRoster(4)).toBeUndefined();
    expect(arrivedRoster(3, Date.now() + EARLY_ROSTER_KEEP_MS + 1)).toBeUndefined();
    dropEarlyRoster();
    expect(arrivedRoster(3)).toBeUndefined();
    await takeRoster(3);
    expect(roster).toHaveBeenCalledTimes(2);
  });

  it('is never at hand when it failed', async () => {
    roster.mockRejectedValueOnce(new Error('Network Error'));
    requestRosterEarly(3);
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(arrivedRoster(3)).toBeUndefined();
    await expect(takeRoster(3)).rejects.toThrow('Network Error');
  });
});
