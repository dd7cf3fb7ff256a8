import { SlidersHorizontal } from 'lucide-react';
import { useState } from 'react';
import { useSettingsStore, type BusinessProfile } from '@/stores/settings';
import { normalizeTheme, themeOptions, useThemeStore } from '@/stores/theme';
import { FEATURE_SWITCHES, PROFILE_CHOICES } from './choices';
import { CheckField, Section, SelectField } from './controls';
import { EXPERIENCE_SETTINGS, saveSharedSettings } from './saveBusinessSettings';
import { UnsavedNote, useUnsaved } from './SaveState';

export function ExperienceSection() {
  const profile = useSettingsStore((s) => s.businessProfile);
  const features = useSettingsStore((s) => s.features);
  const setBusinessProfile = useSettingsStore((s) => s.setBusinessProfile);
  const setFeature = useSettingsStore((s) => s.setFeature);
  const theme = useThemeStore((s) => s.theme);
  const setTheme = useThemeStore((s) => s.setTheme);
  const [saving, setSaving] = useState(false);
  const unsaved = useUnsaved(EXPERIENCE_SETTINGS);

  const save = async () => {
    setSaving(true);
    try {
      await saveSharedSettings(EXPERIENCE_SETTINGS);
    } finally {
      setSaving(false);
    }
  };

  return (
    <Section title="POS Experience" icon={<SlidersHorizontal aria-hidden="true" />}>
      <div className="settings-grid">
        <SelectField<BusinessProfile | string> label="Workflow" value={profile} choices={PROFILE_CHOICES} onValue={setBusinessProfile} />
        <SelectField label="Default theme" value={normalizeTheme(theme)} choices={themeOptions} onValue={setTheme} />
      </div>
      <div className="settings-checks two-columns" role="group" aria-label="Features">
        {FEATURE_SWITCHES.map(({ key, label }) => (
          <CheckField key={key} label={label} checked={features[key] === true} onValue={(on) => setFeature(key, on)} />
        ))}
      </div>
      <div className="settings-actions">
        <UnsavedNote unsaved={unsaved} />
        <button type="button" className="settings-button primary" disabled={saving} onClick={() => void save()}>
          {saving ? 'Saving...' : 'Save Business Settings'}
        </button>
      </div>
    </Section>
  );
}
