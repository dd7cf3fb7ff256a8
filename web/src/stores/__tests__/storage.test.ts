import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { localDb } from '@/api/localFirst/db';
import { logRequest, LOG_KEEP_MS, LOG_KEEP_ROWS, pruneRequestLog } from '@/api/localFirst/requestLog';
import { resetStorageRefusal, storageRefusal } from '@/api/storageHealth';
import { clearLocalDb } from '@/test/fakeHttp';
import { keptEntries, keptOrders, keptSettled } from '../queues/keptOrders';
import { useOfflineQueueStore } from '../queues/offlineQueue';
import { mergeQueue, INTERRUPTED } from '../queues/queueStore';
import { pruneReceipts, RECEIPTS_KEEP_COUNT, type ReceiptRecord } from '../receipts';

beforeEach(async () => {
  vi.spyOn(console, 'warn').mockImplementation(() => {});
  localStorage.clear();
  resetStorageRefusal();
  await keptSettled();
  await keptOrders.entries.clear();
  await clearLocalDb();
  useOfflineQueueStore.setState({ queue: [], online: true });
  await keptSettled();
});
afterEach(() => vi.restoreAllMocks());

/** The page ends and starts again: fresh modules read local storage and IndexedDB back. */
async function restart() {
  await keptSettled();
  vi.resetModules();
  const fresh = await import('../queues/offlineQueue');
  await fresh.restoreKeptOrders();
  return fresh.useOfflineQueueStore;
}

describe('storage full', () => {
  it('a cash sale queued while local storage refuses every write survives a restart, and the operator is warned', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('The quota has been exceeded.', 'QuotaExceededError');
    });
    const entry = await useOfflineQueueStore.getState().enqueueKept({ location_id: 1, items: [] }, { payment_method: 'cash', amount_paid: 6.16 });
    expect(storageRefusal()).toMatchObject({ what: 'pos-offline-queue', message: expect.stringContaining('QuotaExceededError') });
    expect(JSON.parse(localStorage.getItem('pos-offline-queue') ?? '{}').state.queue).toEqual([]);

    const store = await restart();
    expect(store.getState().queue).toEqual([expect.objectContaining({ id: entry.id, status: 'pending', payment: { payment_method: 'cash', amount_paid: 6.16 } })]);
  });

  it('a sale the database cannot keep is not queued at all, so it is never reported saved', async () => {
    vi.spyOn(keptOrders.entries, 'put').mockRejectedValue(new DOMException('full', 'QuotaExceededError'));
    await expect(useOfflineQueueStore.getState().enqueueKept({ location_id: 1 })).rejects.toThrow('full');
    expect(useOfflineQueueStore.getState().queue).toEqual([]);
    expect(storageRefusal()).not.toBeNull();
  });

  it('an entry sent while the kept copies are read back at start-up does not come back', async () => {
    const entry = await useOfflineQueueStore.getState().enqueueKept({ location_id: 1 }, { payment_method: 'cash', amount_paid: 6.16 });
    await keptSettled();
    vi.resetModules();
    const fresh = await import('../queues/offlineQueue');
    const restoring = fresh.restoreKeptOrders();
    fresh.useOfflineQueueStore.getState().markSynced(entry.id);
    await restoring;
    await (await import('../queues/keptOrders')).keptSettled();
    expect(fresh.useOfflineQueueStore.getState().queue).toEqual([]);
    expect(await keptEntries()).toEqual([]);
  });

  it('a sent entry leaves the kept copy too', async () => {
    const entry = await useOfflineQueueStore.getState().enqueueKept({ location_id: 1 });
    useOfflineQueueStore.getState().markSynced(entry.id);
    await keptSettled();
    expect(await keptEntries()).toEqual([]);
    expect((await restart()).getState().queue).toEqual([]);
  });
});

describe('an entry left "syncing" by a page that ended', () => {
  it('comes back pending and uncertain, to be sent again', () => {
    const stored = { queue: [{ id: 'oq_a', queuedAt: '2026-12-16T10:00:00.000Z', retries: 1, status: 'syncing', order: {} }], online: true };
    expect(mergeQueue(stored, useOfflineQueueStore.getState()).queue).toEqual([
      { id: 'oq_a', queuedAt: '2026-12-16T10:00:00.000Z', retries: 1, status: 'pending', uncertain: true, lastError: INTERRUPTED, order: {} },
    ]);
  });
});

describe('bounded storage', () => {
  const receipt = (id: number, printedAt: string): ReceiptRecord => ({ id: `r${id}`, orderId: String(id), total: 1, printedAt, items: [], payments: [] });

  it('keeps two weeks of receipts and at most the set count', () => {
    const now = Date.parse('2026-12-16T12:00:00.000Z');
    const list = [receipt(3, '2026-12-16T11:00:00.000Z'), receipt(2, '2026-12-02T12:00:01.000Z'), receipt(1, '2026-12-02T11:59:00.000Z')];
    expect(pruneReceipts(list, now).map((r) => r.id)).toEqual(['r3', 'r2']);
    const many = Array.from({ length: RECEIPTS_KEEP_COUNT + 5 }, (_, i) => receipt(i, '2026-12-16T11:00:00.000Z'));
    expect(pruneReceipts(many, now)).toHaveLength(RECEIPTS_KEEP_COUNT);
  });

  it('logs heartbeats only when they fail, reads without their body, and prunes the log by age and count', async () => {
    await logRequest({ method: 'post', url: '/pos/terminals/heartbeat', requestBody: { terminal_id: 1 }, responseBody: {}, status: 'ok' });
    await logRequest({ method: 'post', url: '/pos/terminals/heartbeat', requestBody: { terminal_id: 1 }, status: 'failed', error: 'down' });
    await logRequest({ method: 'get', url: '/pos/orders', params: { status: 'held' }, responseBody: { orders: [{ id: 1 }] }, status: 'ok' });
    const lines = await localDb.apiRequestLog.orderBy('createdAt').toArray();
    expect(lines.map((line) => [line.url, line.status, line.responseBody])).toEqual([
      ['/pos/terminals/heartbeat', 'failed', undefined],
      ['/pos/orders', 'ok', undefined],
    ]);

    const now = Date.now();
    const old = { method: 'get' as const, url: '/pos/tables', status: 'ok' as const };
    await localDb.apiRequestLog.bulkPut([
      { ...old, id: 'req_old', createdAt: now - LOG_KEEP_MS - 1, updatedAt: now - LOG_KEEP_MS - 1 },
      ...Array.from({ length: LOG_KEEP_ROWS }, (_, i) => ({ ...old, id: `req_${i}`, createdAt: now - 1000 + i / LOG_KEEP_ROWS, updatedAt: now })),
    ]);
    await pruneRequestLog(now);
    expect(await localDb.apiRequestLog.count()).toBe(LOG_KEEP_ROWS);
    expect(await localDb.apiRequestLog.get('req_old')).toBeUndefined();
    // Writes and prunes the whole kept log: seconds on a quiet machine, far more on a loaded one.
  }, 120_000);
});
