import { useState } from 'react';
import { toast } from 'sonner';
import { failureText } from '@/api/errors';
import { EmptyState } from '@/components/EmptyState';
import { SearchBar } from '@/components/SearchBar';
import { SkeletonGrid } from '@/components/Skeleton';
import type { MenuItem } from '@/components/catalogue/menuItem';
import { CatalogueNotice } from '@/components/catalogue/CatalogueNotice';
import { useMenuItems } from '@/components/catalogue/useMenuItems';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { toCartProduct } from '@/stores/cart/cartProduct';
import { useCartStore } from '@/stores/cart/cartStore';
import { useSettingsStore } from '@/stores/settings';
import { CategoryTabs } from './CategoryTabs';
import { MenuItemCard } from './MenuItemCard';
import { ALL_TAB, filterMenuItems, menuWording } from './menuFilter';
import '@/components/catalogue/catalogue.css';
import './menu.css';

export default function MenuItemsScreen() {
  const { items, skipped, categories, loading, error, reload } = useMenuItems();
  const profile = useSettingsStore((s) => s.businessProfile);
  const currency = useSettingsStore((s) => s.currency);
  const addItem = useCartStore((s) => s.addItem);
  const [search, setSearch] = useState('');
  const [tab, setTab] = useState(ALL_TAB);
  const { title, noun } = menuWording(profile);
  const shown = filterMenuItems(items, tab, search);

  const add = (item: MenuItem) => {
    try {
      addItem(toCartProduct(item));
      toast.success(`Added ${item.name}`);
    } catch (failure) {
      toast.error(failureText(failure, `Failed to add ${noun}`));
    }
  };

  const refresh = (
    <button type="button" className="catalogue-button" onClick={reload}>
      Refresh
    </button>
  );

  return (
    <ScreenLayout title={title} subtitle={`${items.length} items`} actions={refresh}>
      <div className="catalogue-toolbar">
        <SearchBar value={search} onChange={setSearch} placeholder={`Search ${noun}...`} />
        <CategoryTabs tabs={[ALL_TAB, ...categories]} current={tab} onChange={setTab} />
        <CatalogueNotice skipped={skipped} />
      </div>
      {loading ? (
        <SkeletonGrid count={12} />
      ) : error !== null ? (
        <EmptyState title={`Failed to load ${noun}`} message={error} />
      ) : shown.length === 0 ? (
        <EmptyState title="No items match" message="Try a different search or category." />
      ) : (
        <div className="catalogue-grid">
          {shown.map((item) => (
            <MenuItemCard key={item.id} item={item} currency={currency} onAdd={add} />
          ))}
        </div>
      )}
    </ScreenLayout>
  );
}
