import { CatalogueNotice } from '@/components/catalogue/CatalogueNotice';
import { useMenuItems } from '@/components/catalogue/useMenuItems';
import { POSLayout } from '@/components/frame/POSLayout';
import { QuickAccessSidebar } from '@/components/frame/QuickAccessSidebar';
import { CurrentOrderPanel } from './CurrentOrderPanel';
import { ProductGrid } from './ProductGrid';
import { useTableFromRoute } from './useTableFromRoute';
import './terminal.css';

/** The sales terminal: quick-access sidebar, product grid and the current order. */
export function TerminalScreen() {
  const { items, categories, skipped, loading, error, reload } = useMenuItems();
  const tableNumber = useTableFromRoute();
  return (
    <POSLayout>
      <div className="terminal-screen">
        <QuickAccessSidebar />
        <ProductGrid
          products={items}
          categories={categories}
          notice={<CatalogueNotice skipped={skipped} />}
          loading={loading}
          failure={error === null ? null : { message: error, retry: reload }}
        />
        <CurrentOrderPanel tableNumber={tableNumber} />
      </div>
    </POSLayout>
  );
}
