import { useState } from 'react';
import { formatMoney } from '@/components/format';
import { presetTip } from '@/stores/cart/salePricing';
import { useSettingsStore } from '@/stores/settings';
import { customTip, presetLabel } from './tip';
import './payment.css';

interface TipSelectorProps {
  subtotal: number;
  onTipChange: (tip: number) => void;
}

/** Preset percentages of the base, or a custom amount; reports nothing until the cashier chooses. */
export function TipSelector({ subtotal, onTipChange }: TipSelectorProps) {
  const presets = useSettingsStore((s) => s.tipPresets);
  const currency = useSettingsStore((s) => s.currency);
  const [selected, setSelected] = useState<number | null>(null);
  const [custom, setCustom] = useState('');

  return (
    <section className="tip-selector" aria-label="Tip">
      <h3>Tip</h3>
      <div className="tip-presets">
        {presets.map((preset, index) => (
          <button
            key={`${preset}-${index}`}
            type="button"
            className={selected === index ? 'tip-preset is-selected' : 'tip-preset'}
            aria-pressed={selected === index}
            onClick={() => {
              setSelected(index);
              setCustom('');
              onTipChange(presetTip(subtotal, preset));
            }}
          >
            <span className="tip-preset-percent">{presetLabel(preset)}</span>
            <span className="tip-preset-amount">{formatMoney(presetTip(subtotal, preset), currency)}</span>
          </button>
        ))}
      </div>
      <label className="tip-custom">
        <span>Custom</span>
        <input
          type="text"
          inputMode="decimal"
          placeholder="0.00"
          value={custom}
          onChange={(event) => {
            setCustom(event.target.value);
            setSelected(null);
            onTipChange(customTip(event.target.value));
          }}
        />
      </label>
    </section>
  );
}
