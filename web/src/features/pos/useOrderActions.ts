import { useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { posApi, unwrapResult } from '@/api';
import { useCartStore } from '@/stores/cart/cartStore';
import { useHeldOrdersStore } from '@/stores/heldOrders';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { heldOrderInput } from './heldOrder';
import { createdOrderId, terminalOrderPayload } from './orderPayload';

/** "Hold" and "Complete Order" of the current-order panel. */
export function useOrderActions(tableNumber: string | null) {
  const navigate = useNavigate();
  const [saving, setSaving] = useState(false);
  // The flag in state disables the button; the ref also stops a second press landing before the re-render.
  const inFlight = useRef(false);

  const hold = () => {
    const cart = useCartStore.getState();
    if (cart.items.length === 0) return;
    const held = useHeldOrdersStore.getState().hold(heldOrderInput(cart.items, tableNumber, new Date()));
    if (!held) return;
    cart.clearCart();
    toast.success('Order held');
  };

  const complete = async () => {
    const cart = useCartStore.getState();
    if (cart.items.length === 0 || inFlight.current) return;
    inFlight.current = true;
    setSaving(true);
    try {
      // A cart that continues a server order is already on the order list.
      if (cart.serverOrderId === null) {
        const tablesOn = useSettingsStore.getState().features.tables === true;
        const payload = terminalOrderPayload(cart, useTerminalContextStore.getState().locationId, tablesOn);
        const reply = await unwrapResult(posApi.createOrder(payload));
        if (createdOrderId(reply) === undefined) throw new Error('The order was not given an id');
      }
      useCartStore.getState().clearCart();
      toast.success('Order saved to Orders');
      void navigate('/orders');
    } catch {
      toast.error('Failed to complete order');
    } finally {
      inFlight.current = false;
      setSaving(false);
    }
  };

  return { saving, hold, complete };
}
