import { beforeEach, describe, expect, it } from 'vitest';
import { buildSettings } from '@/config/settings';
import { checkServerAddress, isValidServerAddress, normaliseAddress } from './address';
import { resolveAssetUrl } from './assets';
import { getApiBaseUrl, getAuthOrigin, getWebSocketBaseUrl } from './origins';

const hostedBase = normaliseAddress(buildSettings.hostedApiOrigin);
const hostedAuth = buildSettings.hostedAuthOrigin.replace(/\/+$/, '');

function store(raw: string | null) {
  if (raw === null) localStorage.removeItem('pos-server-config');
  else localStorage.setItem('pos-server-config', raw);
}
const choice = (state: unknown) => JSON.stringify({ state, version: 0 });

beforeEach(() => localStorage.clear());

describe('addresses', () => {
  it.each([
    ['  http://10.0.0.5:8080//  ', 'http://10.0.0.5:8080/'],
    ['https://pos.example.com', 'https://pos.example.com/'],
    ['https://pos.example.com/api/', 'https://pos.example.com/api/'],
    ['Https://POS.Example.com:8443/Api/', 'https://pos.example.com:8443/Api/'],
    [' HTTP://LocalHost:4780 ', 'http://localhost:4780/'],
  ])('normalises %j to %s', (typed, stored) => {
    expect(normaliseAddress(typed)).toBe(stored);
  });

  it.each([
    ['http://10.0.0.5:8080', true],
    [' https://pos.example.com ', true],
    ['ftp://pos.example.com', false],
    ['pos.example.com', false],
    ['javascript:alert(1)', false],
    ['', false],
  ])('%j is valid: %s', (typed, valid) => {
    expect(isValidServerAddress(typed)).toBe(valid);
  });

  it.each([
    ['http://10.0.0.5:8080', false, 'ok'],
    ['http://10.0.0.5:8080', true, 'insecure_remote'],
    ['http://pos.example.com', true, 'insecure_remote'],
    ['https://10.0.0.5:8443', true, 'ok'],
    ['http://127.0.0.1:4780', true, 'ok'],
    ['http://LOCALHOST:4780', true, 'ok'],
    ['ftp://127.0.0.1', true, 'invalid'],
    ['https://user:secret@pos.example.com', false, 'credentials'],
    ['https://user@pos.example.com', true, 'credentials'],
    ['http://:secret@127.0.0.1:4780', true, 'credentials'],
    ['https://@pos.example.com', false, 'credentials'],
    ['https://pos.example.com/@team', false, 'ok'],
  ])('%s inside the shell=%s is %s', (typed, inShell, verdict) => {
    expect(checkServerAddress(typed, inShell)).toBe(verdict);
  });
});

describe('origin functions', () => {
  it.each([
    ['nothing stored', null, hostedBase],
    ['damaged JSON', '{nope', hostedBase],
    ['state not a record', JSON.stringify({ state: 'x' }), hostedBase],
    ['hosted', choice({ mode: 'hosted', customApiUrl: 'http://10.0.0.5/' }), hostedBase],
    ['self_host without address', choice({ mode: 'self_host', customApiUrl: '' }), hostedBase],
    ['self_host address not a text', choice({ mode: 'self_host', customApiUrl: 5 }), hostedBase],
    ['self_host', choice({ mode: 'self_host', customApiUrl: 'http://10.0.0.5:8080/' }), 'http://10.0.0.5:8080/'],
    ['self_host unnormalised', choice({ mode: 'self_host', customApiUrl: 'https://h/api//' }), 'https://h/api/'],
  ])('getApiBaseUrl with %s', (_name, raw, expected) => {
    store(raw);
    expect(getApiBaseUrl()).toBe(expected);
  });

  it.each([
    ['http://10.0.0.5:8080/', 'ws://10.0.0.5:8080'],
    ['https://pos.example.com:8443/api/', 'wss://pos.example.com:8443/api'],
    ['Https://POS.example.com/', 'wss://pos.example.com'],
    ['HTTP://10.0.0.5:8080/', 'ws://10.0.0.5:8080'],
  ])('getWebSocketBaseUrl of %s is %s', (base, expected) => {
    store(choice({ mode: 'self_host', customApiUrl: base }));
    expect(getWebSocketBaseUrl()).toBe(expected);
  });

  it('getWebSocketBaseUrl follows the hosted base', () => {
    expect(getWebSocketBaseUrl()).toBe(hostedBase.replace(/\/$/, '').replace(/^http/, 'ws'));
  });

  it.each([
    ['hosted', { mode: 'hosted', authUrl: 'https://a.example/' }, hostedAuth],
    ['no auth url', { mode: 'self_host', authUrl: null }, hostedAuth],
    ['one trailing "/"', { mode: 'self_host', authUrl: 'https://a.example/login/' }, 'https://a.example/login'],
    ['two trailing "/"', { mode: 'self_host', authUrl: 'https://a.example/login//' }, 'https://a.example/login/'],
    ['a script address', { mode: 'self_host', authUrl: 'javascript:alert(1)' }, hostedAuth],
  ])('getAuthOrigin with %s', (_name, state, expected) => {
    store(choice(state));
    expect(getAuthOrigin()).toBe(expected);
  });
});

describe('resolveAssetUrl', () => {
  const base = buildSettings.assetOrigin.replace(/\/+$/, '');
  const knownHost = buildSettings.assetHosts[0];
  const uuid = '3F2504E0-4F89-41D3-9A0C-0305E82C3301';
  it.each([
    ['images/a.png', `${base}/images/a.png`],
    ['files/x/y.jpg', `${base}/files/x/y.jpg`],
    ['/images/a.png', `${base}/images/a.png`],
    ['/upload', `${base}/upload`],
    ['/upload?id=1', `${base}/upload?id=1`],
    [uuid, `${base}/upload?id=${uuid}`],
    ['3f2504e0-4f89-61d3-9a0c-0305e82c3301', `${base}/upload?url=3f2504e0-4f89-61d3-9a0c-0305e82c3301`],
    ['data:image/png;base64,AAAA', 'data:image/png;base64,AAAA'],
    ['BLOB:abc', 'BLOB:abc'],
    ['asset://x', 'asset://x'],
    [`https://${knownHost}/files/p.png?v=2`, `${base}/files/p.png?v=2`],
    [`https://${knownHost}/other/p.png`, `${base}/upload?url=${encodeURIComponent(`https://${knownHost}/other/p.png`)}`],
    ['https://elsewhere.example/images/p.png', `${base}/upload?url=${encodeURIComponent('https://elsewhere.example/images/p.png')}`],
    ['  images/b.png  ', `${base}/images/b.png`],
    ['   ', undefined],
    [42, undefined],
    [null, undefined],
  ])('%j resolves to %s', (value, expected) => {
    expect(resolveAssetUrl(value)).toBe(expected);
  });

  it('bases addresses on cdnBaseUrl when given', () => {
    expect(resolveAssetUrl('images/a.png', { cdnBaseUrl: 'https://cdn.example//' })).toBe('https://cdn.example/images/a.png');
  });
});
