import { lazy, type ComponentType, type LazyExoticComponent } from 'react';
import type { FeatureKey } from '@/app/navigation/features';

export interface RouteEntry {
  path: string;
  screen: LazyExoticComponent<ComponentType>;
  feature?: FeatureKey;
}

// Each screen is its own lazily loaded chunk.

export const ROUTES: readonly RouteEntry[] = [
  { path: '/', screen: lazy(() => import('@/features/pos/index')) },
  { path: '/menu', screen: lazy(() => import('@/features/menu-items')) },
  { path: '/modifiers', screen: lazy(() => import('@/features/modifiers')), feature: 'modifiers' },
  { path: '/combos', screen: lazy(() => import('@/features/combos')), feature: 'combos' },
  { path: '/split-bill/:orderId', screen: lazy(() => import('@/features/payment/SplitBill')) },
  { path: '/payment', screen: lazy(() => import('@/features/payment')) },
  { path: '/payment/:orderId', screen: lazy(() => import('@/features/payment/MultiPayment')) },
  { path: '/refund/:orderId', screen: lazy(() => import('@/features/refund')) },
  { path: '/discount/:orderId', screen: lazy(() => import('@/features/discount')) },
  { path: '/gift-cards', screen: lazy(() => import('@/features/gift-cards')), feature: 'giftCards' },
  { path: '/kds', screen: lazy(() => import('@/features/kds')), feature: 'kitchenDisplay' },
  { path: '/customer-lookup', screen: lazy(() => import('@/features/customers')), feature: 'customers' },
  { path: '/receipts', screen: lazy(() => import('@/features/receipts/ReceiptList')) },
  { path: '/receipt', screen: lazy(() => import('@/features/receipts/Receipt')) },
  { path: '/day-summary', screen: lazy(() => import('@/features/day-summary')) },
  { path: '/override', screen: lazy(() => import('@/features/override')) },
  { path: '/products/quick', screen: lazy(() => import('@/features/product-quick-edit')), feature: 'inventory' },
  { path: '/orders', screen: lazy(() => import('@/features/orders')) },
  { path: '/tables', screen: lazy(() => import('@/features/tables')), feature: 'tables' },
  { path: '/close-session', screen: lazy(() => import('@/features/close-session')) },
  { path: '/settings', screen: lazy(() => import('@/features/settings')) },
  { path: '/held-orders', screen: lazy(() => import('@/features/orders/HeldOrders')) },
  { path: '/cash-drop', screen: lazy(() => import('@/features/cash-drop')), feature: 'cashDrawer' },
  { path: '/inventory', screen: lazy(() => import('@/features/inventory')), feature: 'inventory' },
  { path: '/staff', screen: lazy(() => import('@/features/staff')) },
];
