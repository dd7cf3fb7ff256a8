// @vitest-environment node
import { describe, expect, it } from 'vitest';
import { fakeHttp } from '@/test/fakeHttp';
import { createPosApi } from './posApi';
import { POS_API_CASES } from './posApiTable';
import { isQueueable } from './localFirst/rules';

function recorded() {
  const { http, calls } = fakeHttp();
  const api = createPosApi(http);
  const call = (op: keyof typeof api, ...args: unknown[]) => (api[op] as (...a: unknown[]) => unknown)(...args);
  return { api, calls, call };
}

describe('posApi', () => {
  it('declares the 86 operations, each covered once by the table', () => {
    const { api } = recorded();
    expect(Object.keys(api)).toHaveLength(86);
    expect(POS_API_CASES.map((row) => row.op)).toEqual(Object.keys(api));
  });

  it.each(POS_API_CASES)('$op → $method $url', ({ op, args, method, url, params, body }) => {
    const { calls, call } = recorded();
    void call(op, ...args);
    expect(calls).toHaveLength(1);
    const [sent] = calls;
    expect(sent?.method).toBe(method);
    expect(sent?.url).toBe(url);
    expect(sent?.config?.params).toEqual(params);
    if (method === 'get') expect(sent?.config).toEqual(params ? { params } : undefined);
    if (method !== 'get' && method !== 'delete') expect(JSON.parse(JSON.stringify(sent?.body))).toEqual(body);
    if (method !== 'get') expect(sent?.config).toBeUndefined();
  });

  it('never queues exactly the eight live-only writes', () => {
    const live = POS_API_CASES.filter((row) => row.method !== 'get' && !isQueueable(row.url)).map((row) => row.op);
    expect(live).toEqual(POS_API_CASES.filter((row) => row.neverQueued).map((row) => row.op));
    expect(live).toEqual(['heartbeat', 'verifyManagerPin', 'updatePOSUser', 'deactivatePOSUser', 'verifyPIN', 'setPIN', 'assignMemberToLocation', 'removeMemberFromLocation']);
  });

  it.each([
    ['getPOSUsers', [undefined], undefined],
    ['getPOSUsers', [3], { params: { location_id: 3 } }],
    ['getKDSOrders', [undefined], undefined],
    ['getKDSOrders', ['all'], { params: { station: 'all' } }],
    ['getDaySummary', [], undefined],
    ['getMenuItems', [{ category: 'drinks' }], { params: { category: 'drinks' } }],
  ] as const)('%s(%j) sends config %j', (op, args, config) => {
    const { calls, call } = recorded();
    void call(op, ...args);
    expect(calls[0]?.config).toEqual(config);
  });

  it('sends reopenOrder(9) and updateOrderStatus(9, "pending") the same way', () => {
    const { calls, api } = recorded();
    void api.reopenOrder(9);
    void api.updateOrderStatus(9, 'pending');
    expect(calls[0]).toEqual(calls[1]);
  });

  it.each([
    ['getOrder', ['../settings'], '/pos/orders/..%2Fsettings'],
    ['voidOrderItem', ['5', 'a b/c'], '/pos/orders/5/items/a%20b%2Fc'],
    ['closeSession', ['1?x=2', {}], '/pos/sessions/1%3Fx%3D2/close'],
    ['updateKDSItemStatus', ['k#1', 'ready'], '/pos/kds/items/k%231'],
  ] as const)('encodes every path parameter of %s as one segment', (op, args, url) => {
    const { calls, call } = recorded();
    void call(op, ...args);
    expect(calls[0]?.url).toBe(url);
  });

  it('createTerminal sends only the terminal members, with device and active state when given', () => {
    const { calls, api } = recorded();
    void api.createTerminal({ branchId: 4, name: 'Register 1', type: 'pos', is_active: 'yes' });
    expect(JSON.parse(JSON.stringify(calls[0]?.body))).toEqual({ name: 'Register 1', branch_id: 4 });
  });
});
