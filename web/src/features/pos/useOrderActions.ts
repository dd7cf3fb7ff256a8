import { createdOrderId } from '@/lib/ids';
import { useNavigate } from 'react-router';
import { toast } from 'sonner';
import { posApi, unwrapResult } from '@/api';
import { useCartStore } from '@/stores/cart/cartStore';
import { REPLACED_NOT_CLOSED, retireReplacedOrder } from '@/stores/cart/replacedOrder';
import { useHeldOrdersStore } from '@/stores/heldOrders';
import { saleBusyText, useSaleWorkStore } from '@/stores/saleWork';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { heldOrderInput } from './heldOrder';
import { terminalOrderPayload } from './orderPayload';

export const TAB_HOLD_REFUSED =
  'This tab is held on the back office and has new lines: use Complete Order or Charge to keep them.';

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

  const hold = async () => {
    const cart = useCartStore.getState();
    if (cart.items.length === 0 || refuseWhileBusy()) return;
    // A held copy here beside the back office's would be the tab twice.
    if (cart.replacesOrderId !== null) {
      toast.error(TAB_HOLD_REFUSED);
      return;
    }
    const release = useSaleWorkStore.getState().begin('hold');
    if (release === null) return;
    try {
      if (cart.serverOrderId !== null) {
        // The order is on the back office already: it is parked there, where every till finds it.
        await unwrapResult(posApi.holdOrder(cart.serverOrderId, {}));
      } else {
        const held = useHeldOrdersStore.getState().hold(heldOrderInput(cart.items, tableNumber, cart.tableId, new Date()));
        if (!held) return;
      }
      useCartStore.getState().clearCart();
      toast.success('Order held');
    } catch {
      toast.error('Failed to hold order');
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
      // A cart that continues a server order is already on the order list; one that changed such an
      // order's lines voids it first and is sent as a new order with every line.
      await retireReplacedOrder();
      if (cart.serverOrderId === null) {
        const tablesOn = useSettingsStore.getState().features.tables === true;
        const payload = terminalOrderPayload(cart, useTerminalContextStore.getState().locationId, tablesOn);
        const reply = await unwrapResult(posApi.createOrder(payload));
        if (createdOrderId(reply) === null) throw new Error('The order was not given an id');
      }
      useCartStore.getState().clearCart();
      toast.success('Order saved to Orders');
      void navigate('/orders');
    } catch (failure) {
      toast.error(failure instanceof Error && failure.message === REPLACED_NOT_CLOSED ? REPLACED_NOT_CLOSED : 'Failed to complete order');
    } finally {
      release();
    }
  };

  return { busy, saving: busy === 'complete', hold, complete, refuseWhileBusy };
}
