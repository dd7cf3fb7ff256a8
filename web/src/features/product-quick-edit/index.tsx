import { useState } from 'react';
import { toast } from 'sonner';
import { formatMoney } from '@/components/format';
import { SearchBar } from '@/components/SearchBar';
import type { MenuItem } from '@/components/catalogue/menuItem';
import { CatalogueNotice } from '@/components/catalogue/CatalogueNotice';
import { useMenuItems } from '@/components/catalogue/useMenuItems';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { ListBody } from '@/components/ListBody';
import { useSettingsStore } from '@/stores/settings';
import { useUpdateMenuItem } from './api/quickEdit';
import { afterSave, hasEdits, quickEditUpdate, rowView, type RowEdits } from './quickEdit';
import '@/components/catalogue/catalogue.css';
import './quickEdit.css';

export default function ProductQuickEditScreen() {
  const { items, skipped, loading, error } = useMenuItems();
  const updateMenuItem = useUpdateMenuItem();
  const currency = useSettingsStore((s) => s.currency);
  const [search, setSearch] = useState('');
  // Only what the operator changed, per item id; the rest of a row follows the catalogue.
  const [edits, setEdits] = useState<Record<string, RowEdits>>({});

  const edit = (item: MenuItem, change: RowEdits) => setEdits((current) => ({ ...current, [item.id]: { ...current[item.id], ...change } }));

  const save = async (item: MenuItem) => {
    const sent = { ...edits[item.id] };
    const update = quickEditUpdate(item.id, sent);
    if (!update.ok) {
      toast.error(update.message);
      return;
    }
    try {
      await updateMenuItem.mutateAsync(update);
    } catch {
      toast.error('Update failed');
      return;
    }
    setEdits((current) => ({ ...current, [item.id]: afterSave(current[item.id], sent) }));
    toast.success(`Updated ${item.name}`);
  };

  const needle = search.toLowerCase();
  const shown = items.filter((item) => item.name.toLowerCase().includes(needle));

  return (
    <ScreenLayout title="Product Quick Edit">
      <div className="catalogue-toolbar">
        <SearchBar value={search} onChange={setSearch} placeholder="Search products..." />
        <CatalogueNotice skipped={skipped} />
      </div>
      <ListBody loading={loading} error={error} empty={shown.length === 0} rows={8} emptyTitle="No products">
        <div className="quick-edit-scroll">
          <table className="quick-edit">
            <thead>
              <tr>
                <th>Item</th>
                <th>Current</th>
                <th>New price</th>
                <th>Stock</th>
                <th>Available</th>
                <th aria-label="Actions" />
              </tr>
            </thead>
            <tbody>
              {shown.map((item) => {
                const row = rowView(item, edits[item.id]);
                return (
                  <tr key={item.id}>
                    <td>{item.name}</td>
                    <td className="catalogue-muted">{formatMoney(item.price, currency)}</td>
                    <td>
                      <input
                        className="catalogue-input"
                        type="number"
                        step="0.01"
                        aria-label={`New price of ${item.name}`}
                        value={row.price}
                        onChange={(event) => edit(item, { price: event.target.value })}
                      />
                    </td>
                    <td>
                      <input
                        className="catalogue-input"
                        type="number"
                        aria-label={`Stock of ${item.name}`}
                        step="any"
                        value={row.stock}
                        onChange={(event) => edit(item, { stock: event.target.value })}
                      />
                    </td>
                    <td>
                      <input
                        type="checkbox"
                        className="quick-edit-check"
                        aria-label={`${item.name} available`}
                        checked={row.available}
                        onChange={(event) => edit(item, { available: event.target.checked })}
                      />
                    </td>
                    <td>
                      <button
                        type="button"
                        className="catalogue-button primary"
                        disabled={!hasEdits(edits[item.id])}
                        onClick={() => void save(item)}
                      >
                        Save
                      </button>
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      </ListBody>
    </ScreenLayout>
  );
}
