import { afterEach, describe, expect, it, vi } from 'vitest';

// A fresh copy of the layer each time: whether its database side has loaded is module state.
async function freshLayer() {
  vi.resetModules();
  const idle: Array<() => void> = [];
  vi.stubGlobal('requestIdleCallback', (run: () => void) => idle.push(run));
  const fake = await import('@/test/fakeHttp');
  const { localFirstClient } = await import('./client');
  const { localDb } = await import('./db');
  const { backgroundDone } = await import('./background');
  const { requestKey } = await import('./requestKey');
  await fake.clearLocalDb();
  const api = localFirstClient(fake.fakeHttp(({ url }) => fake.ok({ url })).http);
  const remembered = async (url: string) => (await localDb.apiSnapshots.get(requestKey(url)))?.responseBody;
  return { api, idle, remembered, localDb, backgroundDone, requestKey, setOnline: fake.setOnline, settle: fake.settle };
}

afterEach(() => {
  vi.unstubAllGlobals();
});

describe('the database side at the first read', () => {
  it("keeps the first answer's copy once the page is idle, and later ones at once", async () => {
    const layer = await freshLayer();
    layer.setOnline(true);
    expect(await layer.api.get('/pos/menu')).toEqual({ ok: true, data: { url: '/pos/menu' } });
    await layer.settle();
    expect(layer.idle).toHaveLength(1);
    expect(await layer.remembered('/pos/menu')).toBeUndefined();

    layer.idle.shift()?.();
    await layer.backgroundDone();
    expect(await layer.remembered('/pos/menu')).toEqual({ url: '/pos/menu' });

    await layer.api.get('/pos/tables');
    await layer.backgroundDone();
    expect(layer.idle).toHaveLength(0);
    expect(await layer.remembered('/pos/tables')).toEqual({ url: '/pos/tables' });
  });

  it('answers an offline first read from its copy without waiting for the page to be idle', async () => {
    const layer = await freshLayer();
    await layer.localDb.apiSnapshots.put({ key: layer.requestKey('/pos/catalogue'), method: 'get', url: '/pos/catalogue', responseBody: { items: [7] }, updatedAt: 1 });
    layer.setOnline(false);
    expect(await layer.api.get('/pos/catalogue')).toEqual({ ok: true, data: { items: [7] } });
    expect(layer.idle).toHaveLength(0);
  });
});
