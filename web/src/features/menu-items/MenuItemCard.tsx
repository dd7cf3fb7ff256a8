import type { MenuItem } from '@/components/catalogue/menuItem';
import { formatMoney } from '@/components/format';
import { resolveAssetUrl } from '@/stores/serverConfig';
import { stockText } from './menuFilter';

interface MenuItemCardProps {
  item: MenuItem;
  currency: string;
  onAdd: (item: MenuItem) => void;
}

export function MenuItemCard({ item, currency, onAdd }: MenuItemCardProps) {
  const image = resolveAssetUrl(item.image);
  return (
    <button
      type="button"
      className={item.available ? 'menu-card' : 'menu-card unavailable'}
      disabled={!item.available}
      onClick={() => onAdd(item)}
    >
      <span className="menu-card-art">
        {image ? <img src={image} alt="" loading="lazy" /> : <span aria-hidden="true">{item.name.charAt(0).toUpperCase()}</span>}
      </span>
      <span className="menu-card-name">{item.name}</span>
      {item.sku ? <span className="menu-card-sku">{item.sku.toUpperCase()}</span> : null}
      <span className="menu-card-foot">
        <span className="catalogue-price">{formatMoney(item.price, currency)}</span>
        {typeof item.stock === 'number' ? <span className="catalogue-muted">{stockText(item.stock)} in stock</span> : null}
      </span>
      {!item.available ? <span className="menu-card-out">Out of stock</span> : null}
    </button>
  );
}
