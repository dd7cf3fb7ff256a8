import './nuvikHost';
import { NuvikPanel, NuvikToggleButton, useNuvikSessionStore, useNuvikSettingsStore } from '@nuvik';
import { getApiBaseUrl } from '@/stores/serverConfig';
import type { AssistantParts } from '@/components/frame/assistantSlot';
import '@/components/frame/frame.css';
import { usePosPageContext } from './pageContext/usePosPageContext';
import { POS_SYSTEM_CONTEXT } from './pageContext/posRoutes';

// The assistant panel's slot beside the page: as wide as the panel while it is open, 0 px
// while closed (the panel stays mounted so its conversation survives). Opening is immediate,
// closing slides.
function Slot({ userId }: { userId: number }) {
  const isOpen = useNuvikSessionStore((s) => s.isOpen);
  const width = useNuvikSettingsStore((s) => s.panelWidth);
  const pageContext = usePosPageContext();
  return (
    <aside
      className="assistant-slot"
      style={{ width: isOpen ? width : 0, transition: isOpen ? 'none' : undefined }}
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
