import { ReceiptText } from 'lucide-react';
import { useSettingsStore } from '@/stores/settings';
import { Section, TextField } from './controls';

export function ReceiptSection() {
  const footer = useSettingsStore((s) => s.receiptFooter);
  const setReceiptFooter = useSettingsStore((s) => s.setReceiptFooter);
  return (
    <Section title="Receipt" icon={<ReceiptText aria-hidden="true" />}>
      <div className="settings-grid">
        <TextField label="Footer message" rows={3} value={footer} onValue={setReceiptFooter} wide />
      </div>
    </Section>
  );
}
