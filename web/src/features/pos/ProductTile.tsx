import { memo, useState, type CSSProperties } from 'react';
import { formatMoney } from '@/components/format';
import type { MenuItem } from '@/components/catalogue/menuItem';
import { resolveAssetUrl } from '@/stores/serverConfig';
import { formatStock, isAvailable } from './filterItems';
import { tileTint } from './tileTint';

interface ProductTileProps {
  item: MenuItem;
  currency: string;
  showStock: boolean;
  onAdd: (item: MenuItem) => void;
}

function TileImage({ url, name, tint }: { url: string | undefined; name: string; tint: string }) {
  const [broken, setBroken] = useState(false);
  return (
    <div className="tile-image" style={{ '--tile-tint': tint } as CSSProperties}>
      {url && !broken ? (
        <img src={url} alt="" loading="lazy" onError={() => setBroken(true)} />
      ) : (
        <span className="tile-initial" aria-hidden="true">
          {name.charAt(0).toUpperCase()}
        </span>
      )}
    </div>
  );
}

/** A plain button, drawn again only when its own item or settings change (the press is shown by CSS). */
export const ProductTile = memo(function ProductTile({ item, currency, showStock, onAdd }: ProductTileProps) {
  const available = isAvailable(item);
  const url = resolveAssetUrl(item.image);
  const stock = showStock && typeof item.stock === 'number' && Number.isFinite(item.stock) ? item.stock : undefined;
  return (
    <button type="button" className={available ? 'product-tile' : 'product-tile unavailable'} disabled={!available} onClick={() => onAdd(item)}>
      <TileImage key={url ?? ''} url={url} name={item.name} tint={tileTint(item.category)} />
      <span className="tile-body">
        <span className="tile-name">{item.name}</span>
        {item.sku ? <span className="tile-sku">{item.sku}</span> : null}
        <span className="tile-footer">
          <span className="tile-price">{formatMoney(item.price, currency)}</span>
          {stock !== undefined ? <span className="tile-stock">{formatStock(stock)} in stock</span> : null}
        </span>
        {available ? null : <span className="tile-unavailable">Unavailable</span>}
      </span>
    </button>
  );
});
