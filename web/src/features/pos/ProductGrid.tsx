import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { toast } from 'sonner';
import { EmptyState } from '@/components/EmptyState';
import { SearchBar } from '@/components/SearchBar';
import { SkeletonGrid } from '@/components/Skeleton';
import type { MenuItem } from '@/components/catalogue/menuItem';
import { toCartProduct } from '@/stores/cart/cartProduct';
import { useCartStore } from '@/stores/cart/cartStore';
import { useSettingsStore } from '@/stores/settings';
import { catalogueNoun } from './catalogueNoun';
import { ALL_CATEGORIES, filterItems } from './filterItems';
import { ProductTile } from './ProductTile';
import { prepareSearchKeys } from './searchKey';
import { useShownCount } from './useShownCount';

interface ProductGridProps {
  products: MenuItem[];
  categories: string[];
  /** What the screen says about catalogue entries it does not show. */
  notice?: ReactNode;
  /** No catalogue has been read yet: an empty grid says nothing about the menu. */
  loading?: boolean;
  /** Why the catalogue could not be read, and how to ask again. */
  failure?: { message: string; retry: () => void } | null;
}

function messageOf(failure: unknown): string | undefined {
  if (failure && typeof failure === 'object' && 'message' in failure && typeof failure.message === 'string' && failure.message !== '') {
    return failure.message;
  }
  return undefined;
}

export function ProductGrid({ products, categories, notice = null, loading = false, failure = null }: ProductGridProps) {
  const [category, setCategory] = useState(ALL_CATEGORIES);
  const [search, setSearch] = useState('');
  const currency = useSettingsStore((s) => s.currency);
  const businessProfile = useSettingsStore((s) => s.businessProfile);
  const showStock = useSettingsStore((s) => s.features.inventory === true);
  const noun = catalogueNoun(businessProfile);
  // The field answers each key at once; the grid follows when the page has time.
  const query = useDeferredValue(search);
  // Each catalogue's search keys are made once, after its grid is drawn; React runs this before
  // it handles the first keystroke.
  useEffect(() => prepareSearchKeys(products), [products]);
  const shown = useMemo(() => filterItems(products, category, query), [products, category, query]);
  const scroller = useRef<HTMLDivElement>(null);
  const { count, sentinel } = useShownCount(shown.length, `${category}\u0000${query}`, scroller);
  const drawn = count < shown.length ? shown.slice(0, count) : shown;

  const singular = noun.singular;
  // The same function on every render, so tiles whose item did not change are not drawn again.
  const add = useCallback(
    (item: MenuItem) => {
      try {
        useCartStore.getState().addItem(toCartProduct(item));
      } catch (failure) {
        toast.error(messageOf(failure) ?? `Failed to add ${singular}`);
      }
    },
    [singular],
  );

  return (
    <section className="product-area" aria-label="Catalogue">
      <div className="product-toolbar">
        <SearchBar value={search} onChange={setSearch} placeholder={`Search ${noun.plural}...`} />
        <div className="category-chips" role="group" aria-label="Categories">
          {[ALL_CATEGORIES, ...categories].map((name) => (
            <button
              key={name}
              type="button"
              className={name === category ? 'category-chip selected' : 'category-chip'}
              aria-pressed={name === category}
              onClick={() => setCategory(name)}
            >
              {name}
            </button>
          ))}
        </div>
        {notice}
      </div>
      <div className="product-scroll" ref={scroller}>
        {products.length === 0 && loading ? (
          <SkeletonGrid count={6} />
        ) : products.length === 0 && failure ? (
          <EmptyState
            title={`The ${noun.plural} could not be loaded`}
            message={failure.message}
            action={<button type="button" className="pos-button" onClick={failure.retry}>Try again</button>}
          />
        ) : shown.length === 0 ? (
          <p className="product-empty">No {noun.plural} found</p>
        ) : (
          <>
            <div className="product-grid">
              {/* Keyed by place: a new search writes its items into the tiles already drawn rather
                  than taking a batch of buttons down and building another. */}
              {drawn.map((item, place) => (
                <ProductTile key={place} item={item} currency={currency} showStock={showStock} onAdd={add} />
              ))}
            </div>
            {count < shown.length ? <div ref={sentinel} className="product-more" aria-hidden="true" /> : null}
          </>
        )}
      </div>
    </section>
  );
}
