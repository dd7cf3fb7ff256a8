import type { AppContext } from '../app.ts';

/**
 * Tells the terminals of every account that these menu items changed (price, stock or
 * availability), so that they read the catalogue again instead of selling from an old copy.
 */
export function announceMenuChange(app: AppContext, itemIds: readonly number[]): void {
  if (itemIds.length === 0) return;
  const event = { type: 'pos:menu:updated', item_ids: [...new Set(itemIds)] };
  for (const account of app.store.data.accounts) app.realtime.publish(`owner:${account.id}`, event);
}
