import { useParams } from 'react-router';
import { useCartStore } from '@/stores/cart/cartStore';

/**
 * The order a manager screen works on. The word "current" (the manager-actions list and the
 * F2/F3 keys without a cart order) means the server order the active cart continues, when it
 * has one; otherwise it stays "current" and the screen refuses it on submit.
 */
export function useRouteOrderId(): string {
  const routeId = useParams().orderId ?? 'current';
  const cartOrderId = useCartStore((s) => s.serverOrderId);
  return routeId === 'current' && cartOrderId !== null ? String(cartOrderId) : routeId;
}
