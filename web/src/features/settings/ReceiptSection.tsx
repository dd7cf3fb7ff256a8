import { ReceiptText } from 'lucide-react';
import { useState } from 'react';
import { useSettingsStore } from '@/stores/settings';
import { Section, TextField } from './controls';
import { RECEIPT_SETTINGS, saveSharedSettings } from './saveBusinessSettings';
import { UnsavedNote, useUnsaved } from './SaveState';

/** The footer is shared with the server: the card saves it with a button of its own. */
export function ReceiptSection() {
  const footer = useSettingsStore((s) => s.receiptFooter);
  const setReceiptFooter = useSettingsStore((s) => s.setReceiptFooter);
  const [saving, setSaving] = useState(false);
  const unsaved = useUnsaved(RECEIPT_SETTINGS);

  const save = async () => {
    setSaving(true);
    try {
      await saveSharedSettings(RECEIPT_SETTINGS);
    } finally {
      setSaving(false);
    }
  };

  return (
    <Section title="Receipt" icon={<ReceiptText aria-hidden="true" />}>
      <div className="settings-grid">
        <TextField label="Footer message" rows={3} value={footer} onValue={setReceiptFooter} wide />
      </div>
      <div className="settings-actions">
        <UnsavedNote unsaved={unsaved} />
        <button type="button" className="settings-button primary" disabled={saving} onClick={() => void save()}>
          {saving ? 'Saving...' : 'Save Receipt Footer'}
        </button>
      </div>
    </Section>
  );
}
