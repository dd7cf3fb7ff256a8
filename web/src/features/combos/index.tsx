import { toast } from 'sonner';
import { failureText } from '@/api/errors';
import { formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { ListBody } from '@/components/ListBody';
import { comboToCartProduct } from '@/stores/cart/cartProduct';
import { useCartStore } from '@/stores/cart/cartStore';
import { useSettingsStore } from '@/stores/settings';
import { useCatalogueList } from '@/components/catalogue/useCatalogueList';
import { combosQuery } from './api/combos';
import type { Combo } from './combo';
import '@/components/catalogue/catalogue.css';

export default function CombosScreen() {
  const currency = useSettingsStore((s) => s.currency);
  const addItem = useCartStore((s) => s.addItem);
  const { list: combos, loading, error } = useCatalogueList(combosQuery());

  const add = (combo: Combo) => {
    try {
      addItem(comboToCartProduct(combo));
      toast.success(`Added combo: ${combo.name}`);
    } catch (failure) {
      toast.error(failureText(failure, 'Failed to add combo'));
    }
  };

  return (
    <ScreenLayout title="Combos" subtitle="Bundle builder">
      <ListBody loading={loading} error={error} empty={combos.length === 0} rows={6} emptyTitle="No combos yet" emptyMessage="Create combos to bundle items.">
        <div className="catalogue-grid narrow">
          {combos.map((combo) => (
            <section key={combo.id} className="catalogue-card combo-card" aria-label={combo.name}>
              <h3>{combo.name}</h3>
              {combo.description ? <p>{combo.description}</p> : null}
              <span className="catalogue-price">{formatMoney(combo.price, currency)}</span>
              <ul className="combo-lines">
                {combo.items.map((item, index) => (
                  <li key={`${item.itemId}-${index}`}>
                    <span>
                      {item.qty}× {item.name ?? item.itemId}
                    </span>
                  </li>
                ))}
              </ul>
              <button type="button" className="catalogue-button primary" onClick={() => add(combo)}>
                Add to Order
              </button>
            </section>
          ))}
        </div>
      </ListBody>
    </ScreenLayout>
  );
}
