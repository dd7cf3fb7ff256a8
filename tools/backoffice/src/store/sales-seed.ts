import type { MenuItem } from './types.ts';
import type { SalesData } from './sales-types.ts';

/** The sales side of the seed: settings, a floor, stock at the seeded location; no orders yet. */
export function salesSeed(menuItems: MenuItem[], locationId: number): SalesData {
  return {
    settings: {
      business_profile: 'restaurant',
      theme: 'light',
      receipt_footer: 'Thank you for visiting Harbour Lane Café!',
      features: {
        tables: true, kitchen_display: true, modifiers: true, combos: true, tips: true,
        gift_cards: true, customers: true, inventory: true, cash_drawer: true,
      },
    },
    floors: [
      { id: 1, branch_id: locationId, name: 'Inside', sort_order: 0 },
      { id: 2, branch_id: locationId, name: 'Terrace', sort_order: 1 },
    ],
    orders: [],
    receipts: [],
    loyaltyConfig: { enabled: true, points_per_unit: 1, point_value: 0.05 },
    loyaltyLedger: [],
    inventory: menuItems.map((item) => ({
      branch_id: locationId, product_id: item.id, quantity: item.stock, low_stock_threshold: item.low_stock_threshold,
    })),
    stockMovements: [],
    locationMembers: [],
    audit: [],
  };
}
