import { posApi } from '@/api/posApi';
import { unwrapResult } from '@/api/result';
import { normalizeOrder } from '@/lib/orderRecord';
import { useCartStore } from './cartStore';

/** Why the back office's copy of a tab is voided: the till sends the tab again with every line. */
export const REPLACED_REASON = 'Sent again as a new order with its added lines';

export const REPLACED_NOT_CLOSED =
  'The held order could not be closed on the back office, so nothing was sent. Check the connection and try again.';

export type VoidOrder = (id: number, body: { reason: string }) => Promise<unknown>;
export type ReadOrder = (id: number) => Promise<unknown>;

const serverVoid: VoidOrder = (id, body) => unwrapResult(posApi.voidOrder(id, body));
const serverRead: ReadOrder = (id) => unwrapResult(posApi.getOrder(id));

/**
 * Voids the server order the cart's changed lines replace, before the cart's sale is sent as a new
 * order: the tab is never open twice, and a failure here leaves every line in the cart. A void
 * whose answer was lost is found done by reading the order back. Throws `REPLACED_NOT_CLOSED`.
 */
export async function retireReplacedOrder(voidOrder: VoidOrder = serverVoid, readOrder: ReadOrder = serverRead): Promise<void> {
  const id = useCartStore.getState().replacesOrderId;
  if (id === null) return;
  try {
    await voidOrder(id, { reason: REPLACED_REASON });
  } catch {
    const order = await readOrder(id).then(normalizeOrder, () => null);
    if (order?.status !== 'voided' && order?.status !== 'cancelled') throw new Error(REPLACED_NOT_CLOSED);
  }
  // Only the cart that still replaces this order; one cleared meanwhile replaces nothing.
  if (useCartStore.getState().replacesOrderId === id) useCartStore.getState().replacedOrderRetired();
}
