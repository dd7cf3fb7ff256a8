import { useEffect } from 'react';
import { toast } from 'sonner';
import { useNavigate } from 'react-router';
import { FeatureGate } from '@/app/flags/FeatureGate';
import { useCatalogueFreshness } from '@/components/catalogue/useCatalogueFreshness';
import { CommandPalette } from '@/app/navigation/CommandPalette';
import { useCommandPaletteStore } from '@/app/navigation/commandPaletteStore';
import { isFocusedControl, isTypingTarget, resolveShortcut } from '@/app/navigation/shortcuts';
import { ShortcutHelp } from '@/app/navigation/ShortcutHelp';
import { useStockAlerts } from '@/realtime';
import { useAutoLogout } from '@/session/useAutoLogout';
import { useHeartbeat } from '@/session/useHeartbeat';
import { useCartStore } from '@/stores/cart/cartStore';
import { useOfflineQueueStore } from '@/stores/queues/offlineQueue';
import { isOnline } from '@/api/localFirst/rules';
import { useQueueSync } from '@/stores/queues/useQueueSync';
import { saleBusyText } from '@/stores/saleWork';
import { useSettingsStore } from '@/stores/settings';
import { useUserStore } from '@/stores/user';
import { AppRouteTable } from './AppRouteTable';

function useKeyboardShortcuts() {
  const navigate = useNavigate();
  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      const cart = useCartStore.getState();
      const action = resolveShortcut(
        {
          key: event.key,
          ctrlKey: event.ctrlKey,
          metaKey: event.metaKey,
          typing: isTypingTarget(event.target),
          onControl: isFocusedControl(event.target),
          handled: event.defaultPrevented,
        },
        { lineCount: cart.items.length, serverOrderId: cart.serverOrderId, orderId: cart.orderId },
      );
      if (!action) return;
      const palette = useCommandPaletteStore.getState();
      if (action.kind === 'close-overlays') {
        palette.setHelp(false);
        palette.setCommand(false);
        return;
      }
      event.preventDefault();
      if (action.kind === 'toggle-palette') palette.toggleCommand();
      else if (action.kind === 'open-help') palette.setHelp(true);
      else {
        const busy = action.path === '/payment' ? saleBusyText() : null;
        if (busy !== null) toast.error(busy);
        else void navigate(action.path);
      }
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [navigate]);
}

/** The stores' copy of the one online flag, taken from the browser at mount; the store follows it after. */
function useOnlineTracking() {
  useEffect(() => useOfflineQueueStore.getState().setOnline(isOnline()), []);
}

/** The signed-in app: its app-wide behaviours, the routed screens and the two overlays. */
export function AppRoutes() {
  useKeyboardShortcuts();
  useAutoLogout();
  useOnlineTracking();
  useQueueSync();
  useHeartbeat(true);
  const userId = useUserStore((s) => s.userId);
  useStockAlerts(userId);
  useCatalogueFreshness(userId);
  const features = useSettingsStore((s) => s.features);
  const businessProfile = useSettingsStore((s) => s.businessProfile);
  return (
    <>
      <FeatureGate flag="app.pos">
        <AppRouteTable />
      </FeatureGate>
      <CommandPalette features={features} businessProfile={businessProfile} />
      <ShortcutHelp />
    </>
  );
}
