import { MonitorCog } from 'lucide-react';
import { toast } from 'sonner';
import { useCartStore } from '@/stores/cart/cartStore';
import { useEmployeeSessionStore } from '@/stores/employeeSession';
import { useSettingsStore } from '@/stores/settings';
import { useTerminalContextStore } from '@/stores/terminalContext';
import { CheckField, NumberField, Section } from './controls';
import { useManagerAction } from './managerAction';

function AssignedTerminal() {
  const locationId = useTerminalContextStore((s) => s.locationId);
  const terminalId = useTerminalContextStore((s) => s.terminalId);
  const assigned = locationId !== null && terminalId !== null;
  // The operator's session ends with the assignment: after the wizard the PIN pad comes first.
  const reassign = useManagerAction('reassign this terminal', () => {
    useCartStore.getState().clearCart();
    useTerminalContextStore.getState().clearTerminalContext();
    useEmployeeSessionStore.getState().endSession();
    toast.success('Terminal assignment cleared');
  });
  return (
    <div className="settings-field wide">
      <span className="settings-label">Assigned terminal</span>
      <div className="settings-assigned">
        <span>{assigned ? `Location ${locationId} / Terminal ${terminalId}` : 'Not assigned'}</span>
        <button type="button" className="settings-button" disabled={!assigned} onClick={reassign.run}>
          Reassign
        </button>
      </div>
      {reassign.approval}
    </div>
  );
}

export function WorkstationSection() {
  const minutes = useSettingsStore((s) => s.autoLogoutMinutes);
  const speedMode = useSettingsStore((s) => s.speedMode);
  const barMode = useSettingsStore((s) => s.barMode);
  const sidebar = useSettingsStore((s) => s.quickAccessSidebar);
  const store = useSettingsStore.getState();
  return (
    <Section title="Workstation" icon={<MonitorCog aria-hidden="true" />}>
      <div className="settings-grid">
        <AssignedTerminal />
        <NumberField label="Auto logout after (minutes)" step={1} min={0} value={minutes} format={String} onValue={store.setAutoLogoutMinutes} />
      </div>
      <div className="settings-checks two-columns">
        <CheckField label="Speed mode (one tap to add)" checked={speedMode} onValue={store.setSpeedMode} />
        <CheckField label="Bar mode UI" checked={barMode} onValue={store.setBarMode} />
        <CheckField label="Quick access sidebar" checked={sidebar} onValue={store.setQuickAccessSidebar} />
      </div>
    </Section>
  );
}
