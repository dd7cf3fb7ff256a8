import { buildOrderCreatePayload, type OrderCreatePayload } from '@/stores/cart/orderPayload';
import type { CartData } from '@/stores/cart/cartStore';

type PayloadCart = Pick<CartData, 'items' | 'tableId' | 'orderType' | 'customerId' | 'customerName' | 'notes'>;

/** "Complete Order" saves the cart unpaid: the terminal's form of the order create body. */
export function terminalOrderPayload(cart: PayloadCart, locationId: unknown, tablesEnabled: boolean, terminalTaxRate: number): OrderCreatePayload {
  const { items, tableId, orderType, customerId, customerName, notes } = cart;
  return buildOrderCreatePayload({ items, tableId, orderType, customerId, customerName, notes, locationId, tablesEnabled, terminalTaxRate }, { kind: 'terminal' });
}

