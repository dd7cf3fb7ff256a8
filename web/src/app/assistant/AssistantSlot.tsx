import './nuvikHost';
import { useEffect } from 'react';
import { NuvikPanel, NuvikToggleButton, useNuvikSessionStore, useNuvikSettingsStore } from '@nuvik';
import { getApiBaseUrl } from '@/stores/serverConfig';
import type { AssistantParts } from '@/components/frame/assistantSlot';
import '@/components/frame/frame.css';
import { usePosPageContext } from './pageContext/usePosPageContext';
import { POS_SYSTEM_CONTEXT } from './pageContext/posRoutes';
import { shownPanelWidth, useWindowWidth } from './slotWidth';

// The assistant panel's slot beside the page: as wide as the panel while it is open, 0 px
// while closed (the panel stays mounted so its conversation survives). Opening is immediate,
// closing slides. The panel is never wider than the window leaves beside the page.
function Slot({ userId }: { userId: number }) {
  const isOpen = useNuvikSessionStore((s) => s.isOpen);
  const width = shownPanelWidth(useNuvikSettingsStore((s) => s.panelWidth), useWindowWidth());
  const pageContext = usePosPageContext();
  const taken = isOpen ? width : 0;
  // The toasts centre themselves over what the panel leaves of the window.
  useEffect(() => {
    const root = document.documentElement.style;
    root.setProperty('--assistant-slot-width', `${taken}px`);
    return () => {
      root.removeProperty('--assistant-slot-width');
    };
  }, [taken]);
  return (
    <aside
      className="assistant-slot"
      style={{ width: taken, transition: isOpen ? 'none' : undefined }}
      aria-hidden={!isOpen}
      inert={!isOpen}
    >
      <div className="assistant-slot-inner" style={{ width }}>
        <NuvikPanel
          variant="inline"
          appId="pos"
          userId={userId}
          apiBaseUrl={getApiBaseUrl() || ''}
          systemContext={POS_SYSTEM_CONTEXT}
          pageContext={pageContext}
        />
      </div>
    </aside>
  );
}

/** The POS assistant in the frame. */
export const posAssistant: AssistantParts = { Slot, Toggle: NuvikToggleButton };
