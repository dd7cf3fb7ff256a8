import { useMemo } from 'react';
import { useLocation } from 'react-router';
import { useCartStore } from '@/stores/cart/cartStore';
import { amountDueOf, useCartFigures } from '@/stores/cart/useCartFigures';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useCashMovementQueueStore } from '@/stores/queues/cashMovementQueue';
import { useOfflineQueueStore } from '@/stores/queues/offlineQueue';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { getBusinessDisplayName, useUserStore } from '@/stores/user';
import { buildPosPageContext, type PosFrameInputs } from './posPageContext';
import type { PageContext } from '@nuvik/pageContext/types';

/** The page context of the current screen, rebuilt whenever one of the frame's inputs changes. */
export function usePosPageContext(): PageContext {
  const figures = useCartFigures();
  const payments = useCartStore((s) => s.payments);
  const inputs: PosFrameInputs = {
    pathname: useLocation().pathname,
    settingsBusinessName: useSettingsStore((s) => s.business.name),
    profileBusinessName: getBusinessDisplayName(useUserStore((s) => s.businessProfile)) ?? '',
    employeeId: useEmployeeSessionStore((s) => s.employee?.id ?? null),
    employeeRole: useEmployeeSessionStore((s) => s.employee?.role ?? null),
    employeeSessionActive: useEmployeeSessionStore((s) => s.isActive),
    locationId: useTerminalContextStore((s) => s.locationId),
    terminalId: useTerminalContextStore((s) => s.terminalId),
    cartItems: useCartStore((s) => s.items.length),
    cartTotal: figures.total,
    cartAmountDue: amountDueOf(figures, payments),
    orderType: useCartStore((s) => s.orderType),
    cartHeld: useCartStore((s) => s.isHeld),
    cartTableId: useCartStore((s) => s.tableId),
    customerId: useCartStore((s) => s.customerId),
    customerName: useCartStore((s) => s.customerName),
    pendingOfflineOrders: useOfflineQueueStore((s) => s.queue.filter((e) => e.status === 'pending').length),
    failedOfflineOrders: useOfflineQueueStore((s) => s.queue.filter((e) => e.status === 'failed').length),
    pendingCashMovements: useCashMovementQueueStore((s) => s.queue.filter((e) => e.status === 'pending').length),
    online: useOfflineQueueStore((s) => s.online),
  };
  const key = JSON.stringify(inputs);
  // eslint-disable-next-line react-hooks/exhaustive-deps
  return useMemo(() => buildPosPageContext(inputs), [key]);
}
