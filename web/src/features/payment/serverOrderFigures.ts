import { isOpenStatus, statusLabels, type OrderRecord } from '@/lib/orderRecord';
import type { CartLine } from '@/stores/cart/cartStore';
import { lineAmount, type SaleFigures } from '@/stores/cart/salePricing';
import { roundMoney } from '@/stores/money';

/** The cart's lines and the back office's, as name, unit price and quantity in any order. */
function lineKeys(lines: Array<{ name: string; price: number; quantity: number }>): string[] {
  const counts = new Map<string, number>();
  for (const line of lines) {
    const key = `${line.name.trim()}\u0000${roundMoney(line.price).toFixed(2)}`;
    counts.set(key, (counts.get(key) ?? 0) + line.quantity);
  }
  return [...counts].map(([key, quantity]) => `${key}\u0000${quantity}`).sort();
}

/** True when the cart still holds exactly the lines the back office priced. */
export function sameLines(cart: readonly CartLine[], order: OrderRecord): boolean {
  if (cart.some((line) => line.modifiers.length > 0 || line.discountPct > 0 || line.discountAmount > 0)) return false;
  const a = lineKeys(cart.map((line) => ({ name: line.name, price: line.unitPrice, quantity: line.quantity })));
  const b = lineKeys(order.items);
  return a.length === b.length && a.every((key, i) => key === b[i]);
}

export type ServerOrderCheck =
  | { state: 'none' }
  | { state: 'loading' }
  /** The back office could not be asked: the screen's own figures stand. */
  | { state: 'unknown' }
  | { state: 'agrees'; figures: SaleFigures; number: string }
  | { state: 'differs'; serverTotal: number; number: string }
  /** Paid, refunded, voided or cancelled: nothing more may be charged on it. */
  | { state: 'closed'; text: string; paid: boolean; number: string };

/** The refusal for an order that is not open for payment, or null when it is. */
export function notOpenForPayment(order: Pick<OrderRecord, 'id' | 'number' | 'status'>): string | null {
  if (isOpenStatus(order.status)) return null;
  return `Order #${order.number ?? order.id} is ${statusLabels[order.status].toLowerCase()}: it cannot be charged again.`;
}

/**
 * A cart that continues a server order is charged the order's own figures, as the back office
 * computed them (its discount included), when its lines are unchanged; else the two disagree.
 */
export function checkServerOrder(cart: readonly CartLine[], order: OrderRecord, screen: SaleFigures): ServerOrderCheck {
  const number = order.number ?? order.id;
  const closed = notOpenForPayment(order);
  if (closed !== null) return { state: 'closed', text: closed, paid: order.status === 'paid', number };
  if (!sameLines(cart, order)) return { state: 'differs', serverTotal: order.total, number };
  return {
    state: 'agrees',
    number,
    figures: {
      ...screen,
      lineAmounts: cart.map(lineAmount),
      subtotal: order.subtotal,
      discount: order.discount,
      tax: order.tax,
      total: roundMoney(order.total + screen.tip),
    },
  };
}

export function totalsDisagree(number: string, serverTotal: string, screenTotal: string): string {
  return `Order #${number} totals ${serverTotal} on the back office but ${screenTotal} here. Check its lines before charging.`;
}
