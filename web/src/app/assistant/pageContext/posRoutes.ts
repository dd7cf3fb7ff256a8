/** Each POS route's screen name and area, as the assistant is told them. */
const POS_ROUTES: [route: string, page: string, module: string][] = [
  ['/', 'Terminal', 'terminal'],
  ['/menu', 'Menu', 'menu'],
  ['/modifiers', 'Modifiers', 'menu'],
  ['/combos', 'Combos', 'menu'],
  ['/split-bill', 'Split Bill', 'orders'],
  ['/payment', 'Payment', 'checkout'],
  ['/refund', 'Refund', 'orders'],
  ['/discount', 'Discount', 'orders'],
  ['/gift-cards', 'Gift Cards', 'customers'],
  ['/kds', 'Kitchen Display', 'kitchen'],
  ['/customer-lookup', 'Customer Lookup', 'customers'],
  ['/receipts', 'Receipts', 'receipts'],
  ['/receipt', 'Receipt', 'receipts'],
  ['/day-summary', 'Day Summary', 'reporting'],
  ['/override', 'Manager Override', 'security'],
  ['/products/quick', 'Quick Product Edit', 'inventory'],
  ['/orders', 'Orders', 'orders'],
  ['/tables', 'Tables', 'tables'],
  ['/close-session', 'Close Session', 'cash'],
  ['/settings', 'Settings', 'settings'],
  ['/held-orders', 'Held Orders', 'orders'],
  ['/cash-drop', 'Cash Drop', 'cash'],
  ['/inventory', 'Inventory', 'inventory'],
  ['/staff', 'Staff', 'staff'],
];

export const POS_ROUTE_LABELS: Record<string, string> = Object.fromEntries(POS_ROUTES.map(([route, page]) => [route, page]));
export const POS_ROUTE_MODULES: Record<string, string> = Object.fromEntries(POS_ROUTES.map(([route, , module]) => [route, module]));

export const POS_SYSTEM_CONTEXT =
  'User is in the POS app (terminal, orders, tables, receipts, inventory, customers, and staff workflows).';

export const SHIFT_HINT = 'current shift, open orders, tables, receipts, stock, and customers';

const ORDER_PATHS = ['payment', 'refund', 'discount', 'split-bill'];

/** The order id of a checkout, refund, discount or split-bill path, decoded; else null. */
export function orderIdFromPath(pathname: string): string | null {
  const match = /^\/([^/?#]+)\/([^/?#]*)/.exec(pathname);
  if (!match || !ORDER_PATHS.includes(match[1]!)) return null;
  let id = match[2]!;
  try {
    id = decodeURIComponent(id);
  } catch {
    // a broken escape stays as written
  }
  return id === '' ? null : id;
}
