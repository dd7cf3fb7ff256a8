import { useState } from 'react';
import { toast } from 'sonner';
import { posApi } from '@/api/posApi';
import { unwrapResult } from '@/api/result';
import { orderLabel, type OrderRecord, type OrderStatus } from '@/lib/orderRecord';

/** The order list's void and reopen: each sends its call, marks its row busy meanwhile and gives the row its new status. */
export function useOrderWorkflow(setOrderStatus: (id: string, status: OrderStatus) => void) {
  // Busy rows by id: two rows may be in flight at once without clearing each other's mark.
  const [voiding, setVoiding] = useState<ReadonlySet<string>>(new Set());
  const [reopening, setReopening] = useState<ReadonlySet<string>>(new Set());
  const mark = (set: typeof setVoiding, id: string, busy: boolean) =>
    set((current) => {
      const next = new Set(current);
      if (busy) next.add(id);
      else next.delete(id);
      return next;
    });

  const voidOrder = async (order: OrderRecord) => {
    const label = orderLabel(order);
    if (!window.confirm(`Void order #${label}? This cannot be undone.`)) return;
    mark(setVoiding, order.id, true);
    try {
      await unwrapResult(posApi.voidOrder(order.id, { reason: 'Manager void' }));
      setOrderStatus(order.id, 'voided');
      toast.success(`Order #${label} voided`);
    } catch {
      toast.error('Failed to void order');
    } finally {
      mark(setVoiding, order.id, false);
    }
  };

  const reopenOrder = async (order: OrderRecord) => {
    mark(setReopening, order.id, true);
    try {
      await unwrapResult(posApi.reopenOrder(order.id));
      setOrderStatus(order.id, 'pending');
      toast.success(`Order #${orderLabel(order)} reopened`);
    } catch {
      toast.error('Failed to reopen order');
    } finally {
      mark(setReopening, order.id, false);
    }
  };

  return { voiding, reopening, voidOrder, reopenOrder };
}
