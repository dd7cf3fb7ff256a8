import { Activity } from 'lucide-react';
import { useState } from 'react';
import { hardwareErrorText } from '@/hardware/hardwareCall';
import { useSettingsStore } from '@/stores/settings';
import { Section } from './controls';
import { runHardwareCheck, type DeviceHealth, type HardwareReport } from '@/hardware/devices';

type Phase = 'idle' | 'checking' | 'done' | 'error';

const BADGES: Record<string, { text: string; tone: string }> = {
  ok: { text: 'OK', tone: 'ok' },
  unreachable: { text: 'Unreachable', tone: 'bad' },
};
const NOT_CONFIGURED = { text: 'Not configured', tone: 'none' };

function DeviceRow({ label, health }: { label: string; health: DeviceHealth }) {
  const badge = BADGES[health.status] ?? NOT_CONFIGURED;
  return (
    <li className="health-row">
      <div className="health-text">
        <span className="health-label">{label}</span>
        <span className="health-message">{health.message}</span>
      </div>
      <span className={`health-badge ${badge.tone}`}>{badge.text}</span>
    </li>
  );
}

export function HealthPanel() {
  const drawerOn = useSettingsStore((s) => s.features.cashDrawer === true);
  const kdsOn = useSettingsStore((s) => s.features.kitchenDisplay === true);
  const [phase, setPhase] = useState<Phase>('idle');
  const [report, setReport] = useState<HardwareReport | null>(null);
  const [error, setError] = useState<string | null>(null);

  const check = async () => {
    setPhase('checking');
    setReport(null);
    setError(null);
    // The settings as they are at the moment of the press.
    const { printer, kdsHardware } = useSettingsStore.getState();
    try {
      setReport(await runHardwareCheck(printer, kdsHardware));
      setPhase('done');
    } catch (failure) {
      setError(hardwareErrorText(failure));
      setPhase('error');
    }
  };

  return (
    <Section title="Hardware Status" icon={<Activity aria-hidden="true" />}>
      <div className="health-head">
        <h3>Hardware health</h3>
        <button type="button" className="settings-button" disabled={phase === 'checking'} onClick={() => void check()}>
          {phase === 'checking' ? 'Checking…' : 'Test connections'}
        </button>
      </div>
      {phase === 'done' && report ? (
        <ul className="health-list" aria-label="Hardware health">
          <DeviceRow label="Printer" health={report.printer} />
          {drawerOn ? <DeviceRow label="Cash drawer" health={report.drawer} /> : null}
          {kdsOn ? <DeviceRow label="KDS display" health={report.kds} /> : null}
        </ul>
      ) : null}
      {phase === 'error' && error !== null ? (
        <p className="health-error" role="alert">
          {error}
        </p>
      ) : null}
    </Section>
  );
}
