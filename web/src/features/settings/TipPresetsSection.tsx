import { HandCoins } from 'lucide-react';
import { useSettingsStore } from '@/stores/settings';
import { NumberField, Section } from './controls';

/** Shown while tips are on; presets are fractions, edited in whole percent. */
export function TipPresetsSection() {
  const tipsOn = useSettingsStore((s) => s.features.tips === true);
  const presets = useSettingsStore((s) => s.tipPresets);
  const setTipPresets = useSettingsStore((s) => s.setTipPresets);
  if (!tipsOn) return null;
  return (
    <Section title="Tip Presets" icon={<HandCoins aria-hidden="true" />}>
      <div className="settings-grid four">
        {presets.map((preset, index) => (
          <NumberField
            // Presets have no identity of their own but their position.
            key={index}
            label={`Tip preset ${index + 1} (%)`}
            step={1}
            value={preset * 100}
            format={(v) => String(Math.round(v))}
            onValue={(v) => setTipPresets(presets.map((p, i) => (i === index ? v / 100 : p)))}
          />
        ))}
      </div>
    </Section>
  );
}
