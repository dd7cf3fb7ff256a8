import { Building2 } from 'lucide-react';
import { useSettingsStore } from '@/stores/settings';
import { Section, TextField } from './controls';

export function BusinessSection() {
  const business = useSettingsStore((s) => s.business);
  const setBusiness = useSettingsStore((s) => s.setBusiness);
  return (
    <Section title="Business" icon={<Building2 aria-hidden="true" />}>
      <div className="settings-grid">
        <TextField label="Business name (appears on receipt)" value={business.name} onValue={(name) => setBusiness({ name })} wide />
        <TextField label="Address" value={business.address} onValue={(address) => setBusiness({ address })} />
        <TextField label="Phone" value={business.phone} onValue={(phone) => setBusiness({ phone })} />
      </div>
    </Section>
  );
}
