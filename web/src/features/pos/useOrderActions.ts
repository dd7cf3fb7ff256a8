import { createdOrderId } from '@/lib/ids';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { posApi, unwrapResult } from '@/api';
import { useCartStore } from '@/stores/cart/cartStore';
import { useHeldOrdersStore } from '@/stores/heldOrders';
import { saleBusyText, useSaleWorkStore } from '@/stores/saleWork';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { heldOrderInput } from './heldOrder';
import { terminalOrderPayload } from './orderPayload';

/** "Hold" and "Complete Order" of the current-order panel. */
export function useOrderActions(tableNumber: string | null) {
  const navigate = useNavigate();
  // Held by the sale, so a press landing before the re-render, or from another screen, is refused too.
  const busy = useSaleWorkStore((s) => s.busy);

  const refuseWhileBusy = (): boolean => {
    const text = saleBusyText();
    if (text !== null) toast.error(text);
    return text !== null;
  };

  const hold = () => {
    const cart = useCartStore.getState();
    if (cart.items.length === 0 || refuseWhileBusy()) return;
    const release = useSaleWorkStore.getState().begin('hold');
    if (release === null) return;
    try {
      const held = useHeldOrdersStore.getState().hold(heldOrderInput(cart.items, tableNumber, new Date()));
      if (!held) return;
      cart.clearCart();
      toast.success('Order held');
    } finally {
      release();
    }
  };

  const complete = async () => {
    const cart = useCartStore.getState();
    if (cart.items.length === 0 || refuseWhileBusy()) return;
    const release = useSaleWorkStore.getState().begin('complete');
    if (release === null) return;
    try {
      // A cart that continues a server order is already on the order list.
      if (cart.serverOrderId === null) {
        const settings = useSettingsStore.getState();
        const payload = terminalOrderPayload(cart, useTerminalContextStore.getState().locationId, settings.features.tables === true, settings.taxRate);
        const reply = await unwrapResult(posApi.createOrder(payload));
        if (createdOrderId(reply) === null) throw new Error('The order was not given an id');
      }
      useCartStore.getState().clearCart();
      toast.success('Order saved to Orders');
      void navigate('/orders');
    } catch {
      toast.error('Failed to complete order');
    } finally {
      release();
    }
  };

  return { busy, saving: busy === 'complete', hold, complete, refuseWhileBusy };
}
