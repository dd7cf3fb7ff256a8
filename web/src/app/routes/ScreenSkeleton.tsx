import { AppLogo } from '@/components/AppLogo';
import { Skeleton, SkeletonGrid } from '@/components/Skeleton';
import { useSettingsStore } from '@/stores/settings';
import { useThemeStore } from '@/stores/theme';
import '@/components/frame/frame.css';
import './routes.css';

/**
 * What stands while a screen's code loads: the frame's look (its header, the page's colours) and
 * placeholders, never an empty window. Drawn from what the core bundle holds, since the frame
 * itself comes with the screens.
 */
export function ScreenSkeleton() {
  const theme = useThemeStore((s) => s.theme);
  const businessName = useSettingsStore((s) => s.business.name).trim();
  return (
    <div className="pos-frame" data-theme={theme}>
      <header className="pos-header">
        <AppLogo style={{ fontSize: '1.35rem' }} />
        <div className="pos-header-right">{businessName ? <span className="pos-business">{businessName}</span> : null}</div>
      </header>
      <div className="pos-main">
        <main className="pos-page screen-loading" aria-busy="true" aria-label="Loading">
          <Skeleton style={{ height: '2.5rem', maxWidth: '24rem' }} />
          <SkeletonGrid count={6} style={{ maxWidth: '48rem' }} />
        </main>
      </div>
    </div>
  );
}
