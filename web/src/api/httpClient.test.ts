import { AxiosError, type AxiosAdapter, type AxiosResponse, type InternalAxiosRequestConfig } from 'axios';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { buildSettings } from '@/config/settings';
import { bearerFor, createHttpClient } from './httpClient';
import { createResultClient, unwrapResult } from './result';
import { clearTokenCookie, pageNavigation, signInAddress } from './unauthorized';

type Reply = { status: number; data: unknown };

/** Records each request as the adapter receives it and answers with the next reply. */
function stubbed(reply: Reply = { status: 200, data: {} }) {
  const seen: InternalAxiosRequestConfig[] = [];
  const adapter: AxiosAdapter = async (config) => {
    seen.push(config);
    const response: AxiosResponse = { ...reply, statusText: '', headers: {}, config };
    if (reply.status >= 400) throw new AxiosError('failed', 'ERR_BAD_REQUEST', config, {}, response);
    return response;
  };
  const http = createHttpClient('pos');
  http.defaults.adapter = adapter;
  return { http, seen };
}

function setCookie(value: string) {
  document.cookie = `token=${value}; path=/`;
}

function storeChoice(state: unknown) {
  localStorage.setItem('pos-server-config', JSON.stringify({ state, version: 0 }));
}

beforeEach(() => {
  localStorage.clear();
  document.cookie = 'token=; Max-Age=0; path=/';
});

afterEach(() => {
  document.cookie = 'token=; Max-Age=0; path=/';
});

describe('bearer rule', () => {
  it.each([
    ['a.b.c', 'Bearer a.b.c'],
    ['a.b', null],
    ['a.b.c.d', null],
    ['', null],
    [null, null],
  ])('token %j gives %j', (token, header) => {
    expect(bearerFor(token)).toBe(header);
  });

  it.each([
    ['hdr.body.sig', 'Bearer hdr.body.sig'],
    ['hdr%2Ebody%2Esig', 'Bearer hdr.body.sig'],
    ['two.parts', undefined],
  ])('cookie %s sends Authorization %s', async (cookie, expected) => {
    setCookie(cookie);
    const { http, seen } = stubbed();
    await http.get('/pos/settings');
    expect(seen[0]?.headers.get('Authorization') ?? undefined).toBe(expected);
  });
});

describe('requests', () => {
  it('joins the current API base and the path with one "/"', async () => {
    const { http, seen } = stubbed();
    await http.get('/pos/menu-items');
    storeChoice({ mode: 'self_host', customApiUrl: 'http://10.0.0.5:8080/api//' });
    await http.get('/pos/menu-items');
    const urls = seen.map((config) => new URL(config.url ?? '', config.baseURL).href);
    expect(urls[0]).toBe(`${buildSettings.hostedApiOrigin.replace(/\/+$/, '')}/pos/menu-items`);
    expect(seen[1]?.baseURL).toBe('http://10.0.0.5:8080/api/');
  });

  it('sends body and query keys in snake_case', async () => {
    const { http, seen } = stubbed();
    await http.post('/pos/orders', { customerId: 4, items: [{ menuItemId: 1, unitPrice: 3 }] }, { params: { branchId: 2 } });
    const config = seen[0]!;
    expect(JSON.parse(String(config.data))).toEqual({ customer_id: 4, items: [{ menu_item_id: 1, unit_price: 3 }] });
    expect(config.params).toEqual({ branch_id: 2 });
  });

  it('leaves multipart form data alone', async () => {
    const { http, seen } = stubbed();
    const form = new FormData();
    form.append('fileName', 'a.png');
    await http.post('/pos/upload', form);
    expect(seen[0]?.data).toBe(form);
  });
});

describe('replies', () => {
  it('reaches the caller in camelCase', async () => {
    const { http } = stubbed({ status: 200, data: { order_id: 1, line_items: [{ unit_price: 2 }], line_2: 'x' } });
    const reply = await http.get('/pos/orders/1');
    expect(reply.data).toEqual({ orderId: 1, lineItems: [{ unitPrice: 2 }], line_2: 'x' });
  });

  it('converts a failed reply before the error is made', async () => {
    const { http } = stubbed({ status: 422, data: { error: { message: 'Bad', field_name: 'pin' } } });
    const result = await createResultClient(http).post('/pos/users/set-pin', {});
    expect(result).toMatchObject({ ok: false, error: { status: 422, code: 'VALIDATION', message: 'Bad' } });
    const cause = (result as { error: { cause: AxiosError } }).error.cause;
    expect(cause.response?.data).toEqual({ error: { message: 'Bad', fieldName: 'pin' } });
  });
});

describe('401', () => {
  it('on a local page expires only the host cookie and goes to the development sign-in', async () => {
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    setCookie('a.b.c');
    const { http } = stubbed({ status: 401, data: {} });
    const result = await createResultClient(http).get('/business/me');
    expect(result).toMatchObject({ ok: false, error: { status: 401, code: 'UNAUTHORIZED' } });
    expect(document.cookie).not.toContain('token=a.b.c');
    expect(assign).toHaveBeenCalledWith(`${new URL(buildSettings.devAuthOrigin, location.href).href}?redirect=pos`);
  });

  it.each([
    ['shop.zorvu.test', true],
    ['zorvu.test', true],
    ['evilzorvu.test', false],
    ['10.1.2.3', false],
  ])('on host %s writes the domain cookie first: %s', (hostname, withDomain) => {
    vi.spyOn(buildSettings, 'cookieDomain', 'get').mockReturnValue('.zorvu.test');
    const writes: string[] = [];
    const doc = { set cookie(text: string) { writes.push(text); } } as unknown as Document;
    clearTokenCookie({ hostname } as Location, doc);
    const domainWrite = 'token=; Max-Age=0; path=/; Domain=.zorvu.test;';
    expect(writes).toEqual(withDomain ? [domainWrite, 'token=; Max-Age=0; path=/;'] : ['token=; Max-Age=0; path=/;']);
  });

  it("on a self-hosted server goes to that server's own sign-in address", async () => {
    const assign = vi.spyOn(pageNavigation, 'assign').mockImplementation(() => {});
    storeChoice({ mode: 'self_host', customApiUrl: 'https://pos.shop.test/', authUrl: 'https://pos.shop.test/signin/', uploadUrl: null, configured: true });
    setCookie('a.b.c');
    const { http } = stubbed({ status: 401, data: {} });
    await createResultClient(http).get('/pos/orders');
    expect(assign).toHaveBeenCalledTimes(1);
    expect(assign).toHaveBeenCalledWith('https://pos.shop.test/signin?redirect=pos');
  });

  it('sends a page on another host to the hosted sign-in origin', () => {
    const loc = { hostname: 'pos', href: 'zorvu://pos/' } as Location;
    expect(signInAddress('pos', loc)).toBe(`${buildSettings.hostedAuthOrigin.replace(/\/+$/, '')}?redirect=pos`);
  });
});

describe('unwrapResult', () => {
  it('returns the value, throws the ApiError, and maps a failure while waiting', async () => {
    await expect(unwrapResult(Promise.resolve({ ok: true as const, data: 5 }))).resolves.toBe(5);
    const error = { status: 404, code: 'NOT_FOUND' as const, message: 'gone', cause: null };
    await expect(unwrapResult(Promise.resolve({ ok: false as const, error }))).rejects.toBe(error);
    const thrown = new Error('adapter exploded');
    await expect(unwrapResult(Promise.reject(thrown))).rejects.toEqual({
      status: 0,
      code: 'UNKNOWN',
      message: 'adapter exploded',
      cause: thrown,
    });
  });
});

describe('bounds', () => {
  it.each([
    ['get', '/pos/orders', 10_000],
    ['post', '/pos/orders', 15_000],
    ['delete', '/pos/tables/4', 15_000],
    ['post', '/pos/orders/41/payment', 20_000],
    ['post', '/pos/gift-cards/GC-1/redeem', 20_000],
  ] as const)('%s %s waits at most %d ms', async (method, url, bound) => {
    const { http, seen } = stubbed();
    await http.request({ method, url, data: method === 'get' ? undefined : {} });
    expect(seen[0]?.timeout).toBe(bound);
  });

  it('keeps a bound the caller asked for', async () => {
    const { http, seen } = stubbed();
    await http.get('/pos/settings', { timeout: 1234 });
    expect(seen[0]?.timeout).toBe(1234);
  });

  it('reports a call that outlives its bound as TIMEOUT', async () => {
    const http = createHttpClient('pos');
    http.defaults.adapter = async (config) => {
      throw new AxiosError(`timeout of ${config.timeout}ms exceeded`, 'ECONNABORTED', config);
    };
    const result = await createResultClient(http).post('/pos/orders', {});
    expect(result).toMatchObject({ ok: false, error: { code: 'TIMEOUT', status: 0, message: 'Request timed out. Please try again.' } });
  });
});

describe('handing a request to the browser', () => {
  afterEach(() => {
    Reflect.deleteProperty(window, 'cookieStore');
  });

  it('sends a same-origin request in the task that makes it, even where a cookie store answers late', async () => {
    // A cookie store that never answers: a send waiting on it would never happen.
    Object.defineProperty(window, 'cookieStore', { configurable: true, value: { get: () => new Promise(() => {}) } });
    const send = vi.spyOn(XMLHttpRequest.prototype, 'send').mockImplementation(() => {});
    storeChoice({ mode: 'self_host', customApiUrl: `${window.location.origin}/` });
    const http = createHttpClient('pos');
    http.defaults.adapter = 'xhr';
    const abort = new AbortController();
    const pending = http.get('/pos/access/location-roster', { signal: abort.signal });
    expect(send).toHaveBeenCalledTimes(1);
    abort.abort();
    await expect(pending).rejects.toThrow();
  });
});
