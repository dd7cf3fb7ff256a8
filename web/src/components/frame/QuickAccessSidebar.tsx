import { Armchair, BarChart3, Boxes, Calculator, ChefHat, ClipboardList, Gift, Monitor, PauseCircle, Receipt, Settings, User, type LucideIcon } from 'lucide-react';
import { NavLink } from 'react-router';
import { isFeatureOn, type FeatureKey } from '@/app/navigation/features';
import { useSettingsStore } from '@/stores/settings';
import { useMediaQuery } from './useMediaQuery';
import './frame.css';

interface SidebarEntry {
  label: string;
  path: string;
  feature?: FeatureKey;
  icon: LucideIcon;
}

export function sidebarEntries(businessProfile: string | undefined): SidebarEntry[] {
  return [
    { label: 'Terminal', path: '/', icon: Monitor },
    { label: businessProfile === 'retail' ? 'Products' : 'Menu', path: '/menu', icon: ClipboardList },
    { label: 'Inventory', path: '/inventory', feature: 'inventory', icon: Boxes },
    { label: 'Orders', path: '/orders', icon: Receipt },
    { label: 'Tables', path: '/tables', feature: 'tables', icon: Armchair },
    { label: 'KDS', path: '/kds', feature: 'kitchenDisplay', icon: ChefHat },
    { label: 'Customers', path: '/customer-lookup', feature: 'customers', icon: User },
    { label: 'Gift Cards', path: '/gift-cards', feature: 'giftCards', icon: Gift },
    { label: 'Receipts', path: '/receipts', icon: Calculator },
    { label: 'Day', path: '/day-summary', icon: BarChart3 },
    { label: 'Held', path: '/held-orders', icon: PauseCircle },
    { label: 'Settings', path: '/settings', icon: Settings },
  ];
}

export function QuickAccessSidebar() {
  const enabled = useSettingsStore((s) => s.quickAccessSidebar);
  const features = useSettingsStore((s) => s.features);
  const businessProfile = useSettingsStore((s) => s.businessProfile);
  const wide = useMediaQuery('(min-width: 48rem)');
  if (!enabled || !wide) return null;
  return (
    <nav className="quick-access" aria-label="Quick access">
      {sidebarEntries(businessProfile)
        .filter((entry) => isFeatureOn(features, entry.feature))
        .map(({ label, path, icon: Icon }) => (
          <NavLink key={path} to={path} end={path === '/'} className={({ isActive }) => (isActive ? 'quick-link current' : 'quick-link')}>
            <Icon aria-hidden="true" />
            <span>{label}</span>
          </NavLink>
        ))}
    </nav>
  );
}
