import type { CartLine } from '@/stores/cart/cartStore';

/** A cart line as the cart store makes it, with the members a case needs overridden. */
export function line(over: Partial<CartLine> & { productId: number; name: string }): CartLine {
  const lineId = over.lineId ?? `${over.productId}::`;
  return {
    lineId, id: lineId, unitPrice: 0, price: over.unitPrice ?? 0, quantity: 1, modifiers: [],
    discountPct: 0, discountAmount: 0, taxRate: 0, status: 'pending', ...over,
  };
}
