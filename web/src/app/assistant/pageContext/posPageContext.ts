import { roundMoney } from '@/stores/money';
import { buildPageContext } from '@nuvik/pageContext/buildPageContext';
import { orderIdFromPath, POS_ROUTE_LABELS, POS_ROUTE_MODULES, SHIFT_HINT } from './posRoutes';
import type { PageContext } from '@nuvik/pageContext/types';

/** What the POS frame reads from its stores for the assistant. */
export interface PosFrameInputs {
  pathname: string;
  settingsBusinessName: string;
  profileBusinessName: string;
  employeeId: string | null;
  employeeRole: string | null;
  employeeSessionActive: boolean;
  locationId: number | null;
  terminalId: number | null;
  cartItems: number;
  cartTotal: number;
  cartAmountDue: number;
  orderType: string;
  cartHeld: boolean;
  cartTableId: number | null;
  customerId: number | null;
  customerName: string | null;
  pendingOfflineOrders: number;
  failedOfflineOrders: number;
  pendingCashMovements: number;
  online: boolean;
}

export function buildPosPageContext(inputs: PosFrameInputs): PageContext {
  const selected: Record<string, string | number> = {};
  const orderId = orderIdFromPath(inputs.pathname);
  if (orderId !== null) selected.order_id = orderId;
  else if (inputs.pathname.startsWith('/tables') && inputs.cartTableId !== null) selected.table_id = inputs.cartTableId;

  const filters: Record<string, string | number> = {};
  if (inputs.locationId !== null) filters.location_id = inputs.locationId;
  if (inputs.terminalId !== null) filters.terminal_id = inputs.terminalId;
  if (inputs.employeeId !== null) filters.employee_id = inputs.employeeId;
  if (inputs.employeeSessionActive) filters.employee_session = 'active';

  const cacheContext: Record<string, unknown> = {
    cart_items: inputs.cartItems,
    cart_total: roundMoney(inputs.cartTotal),
    cart_amount_due: roundMoney(inputs.cartAmountDue),
    order_type: inputs.orderType,
    cart_held: inputs.cartHeld,
  };
  if (inputs.customerId !== null) cacheContext.customer_id = inputs.customerId;
  if (inputs.customerName !== null) cacheContext.customer_name = inputs.customerName;
  Object.assign(cacheContext, {
    pending_offline_orders: inputs.pendingOfflineOrders,
    failed_offline_orders: inputs.failedOfflineOrders,
    pending_cash_movements: inputs.pendingCashMovements,
    online: inputs.online,
  });

  const count = (n: number, sentence: string) => (n > 0 ? `${n} ${sentence}` : '');
  return buildPageContext({
    appId: 'pos',
    appName: 'POS',
    pathname: inputs.pathname,
    routeLabels: POS_ROUTE_LABELS,
    routeModules: POS_ROUTE_MODULES,
    businessName: inputs.settingsBusinessName.trim() || inputs.profileBusinessName,
    role: inputs.employeeRole ?? undefined,
    selected,
    filters,
    cacheContext,
    dataFreshness: inputs.online ? 'online' : 'offline',
    hints: [
      SHIFT_HINT,
      count(inputs.pendingOfflineOrders, 'offline order sync pending'),
      count(inputs.failedOfflineOrders, 'offline order sync failed'),
      count(inputs.pendingCashMovements, 'cash movement sync pending'),
    ],
  });
}
