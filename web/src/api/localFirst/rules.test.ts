import { describe, expect, it } from 'vitest';
import { setOnline } from '@/test/fakeHttp';
import { requestKey, copyParams } from './requestKey';
import { asApiError, isNetworkLike, isQueueable } from './rules';
import type { ApiError } from './types';

describe('requestKey', () => {
  it.each([
    ['/pos/tables', undefined, '{"method":"get","params":null,"requestBody":null,"url":"/pos/tables"}'],
    ['/pos/kds/orders', { station: 'all' }, '{"method":"get","params":{"station":"all"},"requestBody":null,"url":"/pos/kds/orders"}'],
    ['/pos/orders', { status: 'paid', page: 2 }, '{"method":"get","params":{"page":2,"status":"paid"},"requestBody":null,"url":"/pos/orders"}'],
    ['/pos/x', { b: [{ z: 1, a: null }], a: 'é"' }, '{"method":"get","params":{"a":"é\\"","b":[{"a":null,"z":1}]},"requestBody":null,"url":"/pos/x"}'],
    ['/pos/x', { B: 1, a: 2, _: 3 }, '{"method":"get","params":{"B":1,"_":3,"a":2},"requestBody":null,"url":"/pos/x"}'],
  ])('%s %j', (url, params, key) => {
    expect(requestKey(url, copyParams(params))).toBe(key);
  });

  it('ignores member order and undefined members, and tells pages apart', () => {
    const a = requestKey('/pos/orders', copyParams({ page: 1, page_size: 25, search: undefined }));
    const b = requestKey('/pos/orders', copyParams({ page_size: 25, page: 1 }));
    expect(a).toBe(b);
    expect(requestKey('/pos/orders', copyParams({ page: 2, page_size: 25 }))).not.toBe(a);
  });
});

describe('isQueueable', () => {
  it.each([
    ['/pos/orders', true],
    ['/pos/orders/12/payment', true],
    ['/pos/users', true],
    ['/pos/cash/drop', true],
    ['/pos/verified-things', true],
    ['/pos/terminals/heartbeat', false],
    ['/pos/users/verify-pin', false],
    ['/pos/users/set-pin', false],
    ['/pos/users/update', false],
    ['/pos/manager/verify', false],
    ['/pos/verify', false],
    ['/pos/verify/abc', false],
    ['/pos/verify-code', false],
    ['/pos/access/assign', false],
    ['/pos/access/remove', false],
    ['/business/me', false],
    ['/posx/orders', false],
  ])('%s → %s', (url, expected) => {
    expect(isQueueable(url)).toBe(expected);
  });
});

describe('network-like failures', () => {
  const error = (status: number, code: ApiError['code']): ApiError => ({ status, code, message: 'x', cause: undefined });

  it.each([
    [error(0, 'UNKNOWN'), true, true],
    [error(0, 'NETWORK_ERROR'), true, true],
    [error(504, 'TIMEOUT'), true, true],
    [error(503, 'NETWORK_ERROR'), true, true],
    [error(422, 'VALIDATION'), true, false],
    [error(500, 'SERVER_ERROR'), true, false],
    [error(409, 'CONFLICT'), true, false],
    [error(422, 'VALIDATION'), false, true],
  ])('%j online=%s → %s', (failure, online, expected) => {
    setOnline(online);
    expect(isNetworkLike(failure)).toBe(expected);
  });

  it('turns a foreign failure into an UNKNOWN error at status 0', () => {
    const thrown = new Error('disk on fire');
    expect(asApiError(thrown)).toEqual({ status: 0, code: 'UNKNOWN', message: 'disk on fire', cause: thrown });
    expect(asApiError(42)).toMatchObject({ status: 0, code: 'UNKNOWN', message: 'An unexpected error occurred.' });
    expect(asApiError(new Error(''))).toMatchObject({ message: 'An unexpected error occurred.' });
    const api: ApiError = { status: 404, code: 'NOT_FOUND', message: 'gone', cause: null };
    expect(asApiError(api)).toBe(api);
  });
});
