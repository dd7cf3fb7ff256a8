import { formatMoney } from '@/components/format';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { ListBody } from '@/components/ListBody';
import { useSettingsStore } from '@/stores/settings';
import { useCatalogueList } from '@/components/catalogue/useCatalogueList';
import { modifierGroupsQuery } from './api/modifierGroups';
import { priceDeltaText } from './modifierGroup';
import '@/components/catalogue/catalogue.css';

export default function ModifiersScreen() {
  const currency = useSettingsStore((s) => s.currency);
  const { list: groups, loading, error } = useCatalogueList(modifierGroupsQuery());
  const money = (amount: number) => formatMoney(amount, currency);

  return (
    <ScreenLayout title="Modifiers" subtitle="Ingredient modifiers with price deltas">
      <ListBody loading={loading} error={error} empty={groups.length === 0} rows={6} emptyTitle="No modifier groups" emptyMessage="Create groups in your back office to see them here.">
        <div className="modifier-groups">
          {groups.map((group) => (
            <section key={group.id} className="catalogue-card" aria-label={group.name}>
              <header className="modifier-group-head">
                <h3>{group.name}</h3>
                <span className="catalogue-muted">
                  min {group.min} · max {group.max}
                </span>
              </header>
              <ul className="modifier-options">
                {group.modifiers.map((option) => (
                  <li key={option.id}>
                    <span>{option.name}</span>
                    <span className="catalogue-price">{priceDeltaText(option.priceDelta, money)}</span>
                  </li>
                ))}
              </ul>
            </section>
          ))}
        </div>
      </ListBody>
    </ScreenLayout>
  );
}
