import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useCartStore } from '@/stores/cart/cartStore';
import { ProductGrid } from '../ProductGrid';
import { TILES_AT_ONCE } from '../useShownCount';
import { item } from './fixtures';
import { resetStores } from './renderTerminal';

// A stand-in for the browser's watch on what is on screen: the test says when the end shows.
const watched: Array<{ report: (entries: Array<{ isIntersecting: boolean }>) => void; target?: Element }> = [];
class FakeObserver {
  private readonly entry: (typeof watched)[number];
  constructor(report: (entries: Array<{ isIntersecting: boolean }>) => void) {
    this.entry = { report };
    watched.push(this.entry);
  }
  observe(target: Element) {
    this.entry.target = target;
  }
  disconnect() {
    watched.splice(watched.indexOf(this.entry), 1);
  }
}

const catalogue = Array.from({ length: 150 }, (_, i) => item(String(i + 1), `${i % 2 === 0 ? 'Tea' : 'Cake'} ${i + 1}`, { price: 1 + i / 100 }));
const tiles = () => screen.queryAllByRole('button', { name: /^(Tea|Cake) \d+/ });
const endComesNear = () => act(() => watched.at(-1)?.report([{ isIntersecting: true }]));

beforeEach(() => {
  resetStores();
  vi.stubGlobal('IntersectionObserver', FakeObserver);
});
afterEach(() => {
  vi.unstubAllGlobals();
  resetStores();
});

describe('a large catalogue', () => {
  it('draws a batch, more as the end comes near, and starts again at one batch when the search changes', async () => {
    render(<ProductGrid products={catalogue} categories={[]} />);
    expect(tiles()).toHaveLength(TILES_AT_ONCE);
    expect(tiles()[0]).toHaveTextContent('$1.00');
    endComesNear();
    expect(tiles()).toHaveLength(2 * TILES_AT_ONCE);
    endComesNear();
    endComesNear();
    expect(tiles()).toHaveLength(150);
    expect(watched).toHaveLength(0);

    fireEvent.change(screen.getByPlaceholderText(/^Search/), { target: { value: 'tea' } });
    expect(await screen.findAllByRole('button', { name: /^Tea/ })).toHaveLength(TILES_AT_ONCE);
    expect(screen.queryAllByRole('button', { name: /^Cake/ })).toHaveLength(0);
    endComesNear();
    expect(tiles()).toHaveLength(75);

    fireEvent.click(tiles()[74] as HTMLElement);
    expect(useCartStore.getState().items.map((line) => line.name)).toEqual(['Tea 149']);
  });

  it('draws every tile where the page cannot tell what is on screen', () => {
    vi.stubGlobal('IntersectionObserver', undefined);
    render(<ProductGrid products={catalogue} categories={[]} />);
    expect(tiles()).toHaveLength(150);
  });
});

describe('a tile drawn again for another item', () => {
  const TART = 'data:image/png;base64,AAAA';
  const BUN = 'data:image/png;base64,BBBB';
  const products = [
    item('1', 'Tart', { image: TART }),
    item('2', 'Bun', { image: BUN, available: false }),
    item('3', 'Cake', { price: 4.5 }),
  ];
  const search = (text: string) => fireEvent.change(screen.getByPlaceholderText(/^Search/), { target: { value: text } });
  const first = () => screen.getAllByRole('button', { name: /^(Tart|Bun|Cake)/ })[0] as HTMLElement;

  it('keeps nothing of the item it showed before', async () => {
    render(<ProductGrid products={products} categories={[]} />);
    fireEvent.error(first().querySelector('img') as HTMLImageElement);
    expect(first()).toHaveTextContent(/^T/);
    expect(first().querySelector('img')).toBeNull();

    search('bun');
    await screen.findByRole('button', { name: /^Bun/ });
    expect(first().querySelector('img')).toHaveAttribute('src', BUN);
    expect(first()).toBeDisabled();

    search('cake');
    await screen.findByRole('button', { name: /^Cake/ });
    expect(first()).toBeEnabled();
    expect(first()).toHaveTextContent('$4.50');
    expect(first().querySelector('img')).toBeNull();
    fireEvent.click(first());
    expect(useCartStore.getState().items.map((line) => line.name)).toEqual(['Cake']);
  });
});
