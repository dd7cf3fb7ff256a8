import { RotateCcw } from 'lucide-react';
import { toast } from 'sonner';
import { ScreenLayout } from '@/components/frame/ScreenLayout';
import { hasNativeShell } from '@/hardware/shell';
import { useSettingsStore } from '@/stores/settings';
import { AboutSection } from './AboutSection';
import { BusinessSection } from './BusinessSection';
import { ExperienceSection } from './ExperienceSection';
import { HealthPanel } from './HealthPanel';
import { KdsHardwareSection } from './KdsHardwareSection';
import { PrinterSection } from './PrinterSection';
import { ReceiptSection } from './ReceiptSection';
import { TaxSection } from './TaxSection';
import { TipPresetsSection } from './TipPresetsSection';
import { useHardwareDetection } from './useHardwareDetection';
import { useManagerAction } from './managerAction';
import { WorkstationSection } from './WorkstationSection';
import './settings.css';

/**
 * The terminal's configuration page: every control writes its store at once; the settings shared
 * with the server are sent by their card's own save, and a card says when it holds edits not sent.
 */
export default function SettingsScreen() {
  const inShell = hasNativeShell();
  const detection = useHardwareDetection(inShell);
  const kdsOn = useSettingsStore((s) => s.features.kitchenDisplay === true);
  const resetToDefaults = useManagerAction('reset the settings', () => {
    useSettingsStore.getState().reset();
    toast.success('Settings reset to defaults');
  });
  return (
    <ScreenLayout title="Settings">
      <div className="settings-page">
        <BusinessSection />
        <ExperienceSection />
        <TaxSection />
        <TipPresetsSection />
        <ReceiptSection />
        <PrinterSection detection={detection} inShell={inShell} />
        {inShell && kdsOn ? <KdsHardwareSection serialPorts={detection.serialPorts} /> : null}
        {inShell ? <HealthPanel /> : null}
        <WorkstationSection />
        <div className="settings-reset">
          <button type="button" className="settings-button danger" onClick={resetToDefaults.run}>
            <RotateCcw aria-hidden="true" />
            Reset to defaults
          </button>
          {resetToDefaults.approval}
        </div>
        <AboutSection />
      </div>
    </ScreenLayout>
  );
}
