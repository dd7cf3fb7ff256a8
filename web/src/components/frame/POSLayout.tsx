import { Moon, Power, Sun } from 'lucide-react';
import type { ReactNode } from 'react';
import { AppLogo } from '@/components/AppLogo';
import { useSettingsStore } from '@/stores/settings';
import { useThemeStore } from '@/stores/theme';
import { useAssistant } from './assistantSlot';
import { useFrameSession } from './frameSession';
import { StorageWarning } from './StorageWarning';
import { SyncProblems } from './SyncProblems';
import './frame.css';

export function POSLayout({ children }: { children: ReactNode }) {
  const theme = useThemeStore((s) => s.theme);
  const toggleTheme = useThemeStore((s) => s.toggleTheme);
  const settingsName = useSettingsStore((s) => s.business.name);
  const session = useFrameSession();
  const assistant = useAssistant();
  const businessName = settingsName.trim() || session.businessDisplayName;

  return (
    <div className="pos-frame" data-theme={theme}>
      <header className="pos-header">
        <AppLogo style={{ fontSize: '1.35rem' }} />
        <div className="pos-header-right">
          {businessName ? <span className="pos-business">{businessName}</span> : null}
          {assistant ? <assistant.Toggle /> : null}
          <button type="button" className="square-button" aria-label="Toggle theme" onClick={toggleTheme}>
            {theme === 'dark' ? <Sun aria-hidden="true" /> : <Moon aria-hidden="true" />}
          </button>
          <button type="button" className="square-button" aria-label="End session" title="End employee session" onClick={session.endSession}>
            <Power aria-hidden="true" />
          </button>
        </div>
      </header>
      <StorageWarning />
      <SyncProblems />
      <div className="pos-main">
        <main className="pos-page">{children}</main>
        {assistant ? <assistant.Slot userId={session.userId} /> : null}
      </div>
    </div>
  );
}
