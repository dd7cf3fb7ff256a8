import type { CartLine } from '@/stores/cart/cartStore';
import type { HoldInput } from '@/stores/heldOrders';

/** A held order's label: its table, else the time it was put aside. */
export function holdLabel(tableNumber: string | null, now: Date): string {
  return tableNumber ? `Table ${tableNumber}` : `Cart ${now.toLocaleTimeString()}`;
}

/**
 * What the held-orders store keeps of each cart line: its id, name, price, quantity and notes (the
 * kitchen's instructions, kept through the hold), and
 * what prices it (its tax rate, modifiers, combo and variant), so that it comes back charging the same.
 */
export function heldOrderInput(lines: readonly CartLine[], tableNumber: string | null, tableId: number | null, now: Date): HoldInput {
  const input: HoldInput = {
    label: holdLabel(tableNumber, now),
    items: lines.map((line) => ({
      id: line.id,
      name: line.name,
      price: line.price,
      quantity: line.quantity,
      notes: line.notes,
      productId: line.productId,
      taxRate: line.taxRate,
      modifiers: line.modifiers,
      ...(line.comboId !== undefined ? { comboId: line.comboId } : {}),
      ...(line.variantName !== undefined ? { variantName: line.variantName } : {}),
    })),
  };
  if (tableNumber) {
    input.tableNumber = tableNumber;
    // The table's own id, so the order released later is still booked on that table.
    if (tableId !== null) input.tableId = tableId;
  }
  return input;
}
