// Query key roots more than one screen touches: one screen reads under the root, another's write
// marks it stale.

/** Every order read: the order list's pages and single orders. */
export const ORDERS_KEY = ['pos', 'orders'] as const;
