import { beforeEach, describe, expect, it, vi } from 'vitest';
import { clearLocalDb, setOnline } from '@/test/fakeHttp';

// The app's one HTTP client, here a back office that counts what it creates and has no
// connection until told otherwise.
const server = vi.hoisted(() => ({ connected: false, made: [] as string[] }));
vi.mock('@/api/client', async () => {
  const { fakeHttp, ok, unreachable } = await import('@/test/fakeHttp');
  const { http } = fakeHttp((call) => {
    if (!server.connected) return unreachable();
    server.made.push(call.url);
    return ok({ id: server.made.length });
  });
  return { apiClient: http, httpClient: {} };
});

const { serverCalls } = await import('@/stores/serverCalls');
const { localDb } = await import('@/api/localFirst/db');
const { replayMutations } = await import('@/api/localFirst/replay');
const { apiClient } = await import('@/api/client');

beforeEach(async () => {
  await clearLocalDb();
  server.connected = false;
  server.made = [];
});

describe("the set-up wizard's creates", () => {
  it.each([
    ['offline', false],
    ['online, the connection dropping', true],
  ])('are never queued (%s): two taps, then one online, make one terminal and one location', async (_what, online) => {
    setOnline(online);
    for (let tap = 0; tap < 2; tap += 1) {
      await expect(serverCalls.createTerminal({ branch_id: 4, name: 'Register 1' })).rejects.toMatchObject({ status: 0 });
      await expect(serverCalls.createBranch({ name: 'Corner Cafe' })).rejects.toMatchObject({ status: 0 });
    }
    expect(await localDb.apiMutations.count()).toBe(0);
    setOnline(true);
    server.connected = true;
    await serverCalls.createTerminal({ branch_id: 4, name: 'Register 1' });
    await serverCalls.createBranch({ name: 'Corner Cafe' });
    await replayMutations(apiClient);
    expect(server.made).toEqual(['/pos/terminals', '/pos/locations']);
  });
});
