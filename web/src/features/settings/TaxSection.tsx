import { Percent } from 'lucide-react';
import { useSettingsStore } from '@/stores/settings';
import { NumberField, Section } from './controls';

export function TaxSection() {
  const taxRate = useSettingsStore((s) => s.taxRate);
  const setTaxRate = useSettingsStore((s) => s.setTaxRate);
  return (
    <Section title="Tax" icon={<Percent aria-hidden="true" />}>
      <div className="settings-grid">
        <NumberField label="Tax rate (%)" step={0.01} value={taxRate * 100} format={(v) => v.toFixed(2)} onValue={(v) => setTaxRate(v / 100)} />
      </div>
    </Section>
  );
}
