import { useState, type ReactNode } from 'react';
import { toast } from 'sonner';
import { SearchBar } from '@/components/SearchBar';
import type { MenuItem } from '@/components/catalogue/menuItem';
import { toCartProduct } from '@/stores/cart/cartProduct';
import { useCartStore } from '@/stores/cart/cartStore';
import { useSettingsStore } from '@/stores/settings';
import { catalogueNoun } from './catalogueNoun';
import { ALL_CATEGORIES, filterItems } from './filterItems';
import { ProductTile } from './ProductTile';

interface ProductGridProps {
  products: MenuItem[];
  categories: string[];
  /** What the screen says about catalogue entries it does not show. */
  notice?: ReactNode;
}

function messageOf(failure: unknown): string | undefined {
  if (failure && typeof failure === 'object' && 'message' in failure && typeof failure.message === 'string' && failure.message !== '') {
    return failure.message;
  }
  return undefined;
}

export function ProductGrid({ products, categories, notice = null }: ProductGridProps) {
  const [category, setCategory] = useState(ALL_CATEGORIES);
  const [search, setSearch] = useState('');
  const currency = useSettingsStore((s) => s.currency);
  const businessProfile = useSettingsStore((s) => s.businessProfile);
  const showStock = useSettingsStore((s) => s.features.inventory === true);
  const noun = catalogueNoun(businessProfile);
  const shown = filterItems(products, category, search);

  const add = (item: MenuItem) => {
    try {
      useCartStore.getState().addItem(toCartProduct(item));
    } catch (failure) {
      toast.error(messageOf(failure) ?? `Failed to add ${noun.singular}`);
    }
  };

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
      <div className="product-scroll">
        {shown.length === 0 ? (
          <p className="product-empty">No {noun.plural} found</p>
        ) : (
          <div className="product-grid">
            {shown.map((item) => (
              <ProductTile key={item.id} item={item} currency={currency} showStock={showStock} onAdd={add} />
            ))}
          </div>
        )}
      </div>
    </section>
  );
}
