// @vitest-environment node
import { describe, expect, it, vi } from 'vitest';
import { RELOAD_GUARD_KEY, isChunkLoadFailure, reloadOnceAfterChunkFailure } from './reloadGuard';

function environment(path = '/orders', search = '?x=1') {
  const store = new Map<string, string>();
  return {
    storage: { getItem: (k: string) => store.get(k) ?? null, setItem: (k: string, v: string) => void store.set(k, v) },
    location: { origin: 'zorvu://pos', pathname: path, search },
    reload: vi.fn(),
    store,
  };
}

describe('reload guard', () => {
  it.each([
    ['Failed to fetch dynamically imported module: /assets/x.js', true],
    ['importing a module script failed.', true],
    ['Loading chunk 42 failed.', true],
    ['Loading chunk abc failed.', false],
    ['ChunkLoadError', true],
    ['error loading dynamically imported module', true],
    ['Cannot read properties of undefined', false],
  ])('%s is a chunk failure: %s', (message, expected) => {
    expect(isChunkLoadFailure(new Error(message))).toBe(expected);
  });

  it('reloads once per URL and then leaves the fallback in place', () => {
    const env = environment();
    const error = new Error('ChunkLoadError');
    expect(reloadOnceAfterChunkFailure(error, env)).toBe(true);
    expect(env.store.get(RELOAD_GUARD_KEY)).toBe('zorvu://pos/orders?x=1');
    expect(reloadOnceAfterChunkFailure(error, env)).toBe(false);
    expect(env.reload).toHaveBeenCalledTimes(1);
  });

  it('treats a thrown text like an error message and never reloads when storage fails', () => {
    const env = environment();
    env.storage.setItem = () => {
      throw new Error('denied');
    };
    expect(reloadOnceAfterChunkFailure('Loading chunk 7 failed', env)).toBe(false);
    expect(env.reload).not.toHaveBeenCalled();
  });
});
