import { useSettingsStore } from '@/stores/settings';
import { roundMoney } from '@/stores/money';
import { useCartStore } from './cartStore';
import { priceCart, type SaleFigures } from './salePricing';

/**
 * The active cart's figures before a tip, as the panel and checkout show them: every screen
 * that shows, splits or describes the sale's amount reads these, never the cart's own getters.
 */
export function useCartFigures(): SaleFigures {
  const items = useCartStore((s) => s.items);
  const orderDiscount = useCartStore((s) => s.orderDiscount);
  const taxRate = useSettingsStore((s) => s.taxRate);
  return priceCart({ items, orderDiscount }, taxRate);
}

/** What is still owed on the cart: its Total less the payments it holds. */
export function amountDueOf(figures: SaleFigures, payments: ReadonlyArray<{ amount: number }>): number {
  return Math.max(0, roundMoney(figures.total - payments.reduce((sum, p) => sum + p.amount, 0)));
}
