import type { CartLine } from '@/stores/cart/cartStore';
import type { HoldInput } from '@/stores/heldOrders';

/** A held order's label: its table, else the time it was put aside. */
export function holdLabel(tableNumber: string | null, now: Date): string {
  return tableNumber ? `Table ${tableNumber}` : `Cart ${now.toLocaleTimeString()}`;
}

/** What the held-orders store keeps of the cart: each line's id, name, price, quantity and notes. */
export function heldOrderInput(lines: readonly CartLine[], tableNumber: string | null, now: Date): HoldInput {
  const input: HoldInput = {
    label: holdLabel(tableNumber, now),
    items: lines.map((line) => ({ id: line.id, name: line.name, price: line.price, quantity: line.quantity, notes: line.notes })),
  };
  if (tableNumber) input.tableNumber = tableNumber;
  return input;
}
