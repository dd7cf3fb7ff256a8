import { Suspense } from 'react';
import { Navigate, Route, Routes, useLocation } from 'react-router';
import { isFeatureOn } from '@/app/navigation/features';
import { useSettingsStore } from '@/stores/settings';
import { NotFound } from './NotFound';
import { ScreenSkeleton } from './ScreenSkeleton';
import { ROUTES } from './routeTable';

/** The routed screens; a switched-off feature's route lands on "/" without a history entry. */
export function AppRouteTable() {
  const features = useSettingsStore((s) => s.features);
  const location = useLocation();
  return (
    <Suspense fallback={<ScreenSkeleton />}>
      {/* Keyed by path: moving between two paths of one screen starts it afresh. */}
      <Routes location={location} key={location.pathname}>
        {ROUTES.map(({ path, screen: Screen, feature }) => (
          <Route
            key={path}
            path={path}
            element={isFeatureOn(features, feature) ? <Screen /> : <Navigate to="/" replace />}
          />
        ))}
        <Route path="/offline" element={<Navigate to="/" replace />} />
        <Route path="*" element={<NotFound />} />
      </Routes>
    </Suspense>
  );
}
