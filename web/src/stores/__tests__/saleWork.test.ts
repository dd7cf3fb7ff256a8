// @vitest-environment node
import { afterEach, describe, expect, it } from 'vitest';
import { SALE_BUSY, saleBusyText, useSaleWorkStore } from '../saleWork';

describe('work on the sale', () => {
  afterEach(() => useSaleWorkStore.setState({ busy: null, holder: null }));

  it.each([
    ['charge', 'complete'],
    ['charge', 'hold'],
    ['complete', 'charge'],
    ['complete', 'hold'],
    ['hold', 'charge'],
    ['charge', 'charge'],
  ] as const)('%s excludes %s until it ends', (first, second) => {
    const work = useSaleWorkStore.getState();
    const release = work.begin(first);
    expect(release).not.toBeNull();
    expect(work.begin(second)).toBeNull();
    expect(saleBusyText()).toBe(SALE_BUSY[first]);
    release?.();
    expect(saleBusyText()).toBeNull();
    const next = work.begin(second);
    release?.();
    expect(useSaleWorkStore.getState().busy).toBe(second);
    next?.();
  });
});
