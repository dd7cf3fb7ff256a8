import { beforeEach, describe, expect, it, vi } from 'vitest';

vi.unmock('@/api/localFirst/idempotencySupport');
const { idempotencyHeaderAllowed, REFUSED_STORE_KEY, setIdempotencyProbe } = await import('./idempotencySupport');

const API = 'http://127.0.0.1:4780';

/** A probe answering as a back office would: with the header only when its allow-list has it. */
function backOffice(allowsHeader: boolean, reachable = true) {
  const asked: boolean[] = [];
  setIdempotencyProbe(async (url, withHeader) => {
    expect(url).toBe(`${API}/pos/settings`);
    asked.push(withHeader);
    return reachable && (allowsHeader || !withHeader);
  });
  return asked;
}

beforeEach(() => localStorage.clear());

describe('whether writes may carry the idempotency key', () => {
  it.each([
    ['allows it', true, true, true, [true]],
    ['refuses it in its pre-flight', false, true, false, [true, false]],
    ['does not answer at all', false, false, true, [true, false]],
  ])('a back office that %s', async (_, allows, reachable, allowed, asked) => {
    const probes = backOffice(allows, reachable);
    expect(await idempotencyHeaderAllowed(API)).toBe(allowed);
    expect(probes).toEqual(asked);
  });

  it('asks once per server, keeps a refusal for the next page, and asks an unreachable one again', async () => {
    let probes = backOffice(false);
    await Promise.all([idempotencyHeaderAllowed(API), idempotencyHeaderAllowed(API)]);
    expect(probes).toHaveLength(2);
    expect(JSON.parse(localStorage.getItem(REFUSED_STORE_KEY) ?? '[]')).toEqual([API]);
    probes = backOffice(true);
    expect(await idempotencyHeaderAllowed(API)).toBe(false);
    expect(probes).toEqual([]);

    localStorage.clear();
    probes = backOffice(true, false);
    await idempotencyHeaderAllowed(API);
    await idempotencyHeaderAllowed(API);
    expect(probes).toHaveLength(4);
  });

  it('never asks the page\'s own origin, where nothing is pre-flighted', async () => {
    const probes = backOffice(false);
    expect(await idempotencyHeaderAllowed(location.origin)).toBe(true);
    expect(probes).toEqual([]);
  });
});
