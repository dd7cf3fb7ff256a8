import { positiveIntegerId } from '@/lib/ids';
import { useEffect, useState } from 'react';
import { posApi } from '@/api/posApi';
import { unwrapResult } from '@/api/result';
import { normalizeOrder, type OrderRecord } from '@/lib/orderRecord';
import type { CartLine } from '@/stores/cart/cartStore';
import type { SaleFigures } from '@/stores/cart/salePricing';
import { checkServerOrder, type ServerOrderCheck } from './serverOrderFigures';

/** The back office's order a cart continues, read once per order, checked against the cart. */
export function useServerOrderCheck(serverOrderId: unknown, lines: readonly CartLine[], screen: SaleFigures): ServerOrderCheck {
  const id = positiveIntegerId(serverOrderId);
  const [answer, setAnswer] = useState<{ id: number; order: OrderRecord | null } | null>(null);
  useEffect(() => {
    if (id === null) return undefined;
    let live = true;
    unwrapResult(posApi.getOrder(id))
      .then((reply) => live && setAnswer({ id, order: normalizeOrder(reply) }))
      .catch(() => live && setAnswer({ id, order: null }));
    return () => {
      live = false;
    };
  }, [id]);
  if (id === null) return { state: 'none' };
  if (answer === null || answer.id !== id) return { state: 'loading' };
  return answer.order === null ? { state: 'unknown' } : checkServerOrder(lines, answer.order, screen);
}
