import type { ReactNode } from 'react';
import { useThemeStore } from '@/stores/theme';

/**
 * The frame around every screen reduced to its page in the chosen theme: no header, no
 * assistant panel. Screen tests get it in place of the real one (see setup.ts).
 */
export function POSLayout({ children }: { children: ReactNode }) {
  const theme = useThemeStore((s) => s.theme);
  return (
    <div className="pos-frame" data-theme={theme}>
      <main className="pos-page">{children}</main>
    </div>
  );
}
