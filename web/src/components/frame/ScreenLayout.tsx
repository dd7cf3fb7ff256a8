import type { ReactNode } from 'react';
import { useNavigate } from 'react-router';
import { OfflineBadge } from './OfflineBadge';
import { POSLayout } from './POSLayout';
import { QuickAccessSidebar } from './QuickAccessSidebar';
import './frame.css';

interface ScreenLayoutProps {
  title: string;
  subtitle?: string;
  actions?: ReactNode;
  children: ReactNode;
  showBack?: boolean;
}

export function ScreenLayout({ title, subtitle, actions, children, showBack = true }: ScreenLayoutProps) {
  const navigate = useNavigate();
  return (
    <POSLayout>
      <div className="screen-row">
        <QuickAccessSidebar />
        <div className="screen-column">
          <div className="screen-titlebar">
            <div className="screen-titles">
              {showBack ? (
                <button type="button" className="square-button" aria-label="Go back" onClick={() => void navigate(-1)}>
                  ←
                </button>
              ) : null}
              <div className="screen-heading">
                <h1>{title}</h1>
                {subtitle ? <p>{subtitle}</p> : null}
              </div>
            </div>
            <div className="screen-actions">
              <OfflineBadge />
              {actions}
            </div>
          </div>
          <div className="screen-content">{children}</div>
        </div>
      </div>
    </POSLayout>
  );
}
