/** What the catalogue entries are called: "products" in a shop, "items" anywhere else. */
export interface CatalogueNoun {
  plural: string;
  singular: string;
}

export function catalogueNoun(businessProfile: string | undefined): CatalogueNoun {
  return businessProfile === 'retail' ? { plural: 'products', singular: 'product' } : { plural: 'items', singular: 'item' };
}
