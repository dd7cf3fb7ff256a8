import { ASSISTANT_MODES } from '../modes/modes';
import { isModeId, useNuvikSettingsStore } from '../state/settingsStore';

function SettingRow({ title, description, checked, onChange }: { title: string; description: string; checked: boolean; onChange: (on: boolean) => void }) {
  return (
    <label className="nuvik-setting-row">
      <span className="nuvik-setting-text">
        <span className="nuvik-setting-title">{title}</span>
        <span className="nuvik-setting-description">{description}</span>
      </span>
      <input type="checkbox" checked={checked} onChange={(event) => onChange(event.target.checked)} />
    </label>
  );
}

export function SettingsView() {
  const settings = useNuvikSettingsStore();
  return (
    <div className="nuvik-settings">
      <h3 className="nuvik-heading" id="nuvik-mode-heading">Mode</h3>
      <select
        className="nuvik-select"
        aria-labelledby="nuvik-mode-heading"
        value={settings.mode}
        onChange={(event) => {
          if (isModeId(event.target.value)) settings.setMode(event.target.value);
        }}
      >
        {ASSISTANT_MODES.map((mode) => (
          <option key={mode.id} value={mode.id}>{`${mode.label} - ${mode.description}`}</option>
        ))}
      </select>
      <hr className="nuvik-divider" />
      <h3 className="nuvik-heading">Behavior</h3>
      <SettingRow
        title="Auto-approve read-only tools"
        description="Skip confirmation for tools that don't modify data."
        checked={settings.autoApproveReadOnly}
        onChange={settings.setAutoApproveReadOnly}
      />
      <SettingRow
        title="Show thinking"
        description="Reveal the model's reasoning blocks while it works."
        checked={settings.showThinking}
        onChange={settings.setShowThinking}
      />
      <SettingRow
        title="Voice input"
        description="Enable the dictation mic in the composer."
        checked={settings.voiceEnabled}
        onChange={settings.setVoiceEnabled}
      />
    </div>
  );
}
