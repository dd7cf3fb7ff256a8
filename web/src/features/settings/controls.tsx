import { useId, useState, type ReactNode } from 'react';

export function Section({ title, icon, children }: { title: string; icon?: ReactNode; children: ReactNode }) {
  const id = useId();
  return (
    <section className="settings-section" aria-labelledby={id}>
      <h2 id={id} className="settings-section-title">
        {icon}
        {title}
      </h2>
      {children}
    </section>
  );
}

/** A label above its control; `wide` spans the whole row of the section's grid. */
function Field({ label, id, wide, children }: { label: string; id: string; wide?: boolean; children: ReactNode }) {
  return (
    <div className={wide ? 'settings-field wide' : 'settings-field'}>
      <label htmlFor={id}>{label}</label>
      {children}
    </div>
  );
}

interface TextFieldProps {
  label: string;
  value: string;
  onValue: (value: string) => void;
  placeholder?: string;
  rows?: number;
  wide?: boolean;
}

export function TextField({ label, value, onValue, placeholder, rows, wide }: TextFieldProps) {
  const id = useId();
  return (
    <Field label={label} id={id} wide={wide}>
      {rows ? (
        <textarea id={id} rows={rows} value={value} placeholder={placeholder} onChange={(e) => onValue(e.target.value)} />
      ) : (
        <input id={id} type="text" value={value} placeholder={placeholder} onChange={(e) => onValue(e.target.value)} />
      )}
    </Field>
  );
}

interface NumberFieldProps {
  label: string;
  /** The stored value in the field's own unit (a percentage, minutes...). */
  value: number;
  format: (value: number) => string;
  /** Called on every change with the entered number, NaN when the field holds none. */
  onValue: (value: number) => void;
  step?: number;
  min?: number;
  max?: number;
}

const sameNumber = (a: number, b: number) => Math.abs(a - b) <= 1e-9 * Math.max(1, Math.abs(a), Math.abs(b));

/**
 * A number field that writes on every change. While the operator types, the field keeps the
 * typed text as long as it means the stored value ("7.2" stays "7.2", an emptied field stays
 * empty); once the store limited the value, the field shows the stored value instead.
 */
export function NumberField({ label, value, format, onValue, step, min, max }: NumberFieldProps) {
  const id = useId();
  const [draft, setDraft] = useState<string | null>(null);
  const typed = draft === null || draft.trim() === '' ? NaN : Number(draft);
  const keepDraft = draft !== null && (!Number.isFinite(typed) || sameNumber(typed, value));
  return (
    <Field label={label} id={id}>
      <input
        id={id}
        type="number"
        inputMode="decimal"
        step={step}
        min={min}
        max={max}
        value={keepDraft ? draft : format(value)}
        onChange={(e) => {
          setDraft(e.target.value);
          onValue(e.target.value.trim() === '' ? NaN : Number(e.target.value));
        }}
        onBlur={() => setDraft(null)}
      />
    </Field>
  );
}

export interface Choice<T extends string | number> {
  value: T;
  label: string;
}

interface SelectFieldProps<T extends string | number> {
  label: string;
  value: T;
  choices: readonly Choice<T>[];
  onValue: (value: T) => void;
  wide?: boolean;
}

/**
 * A select over fixed choices. A stored value that is none of them (a printer no longer
 * detected, say) is offered as an entry of its own, so the select never shows a choice other
 * than the one in use.
 */
export function SelectField<T extends string | number>({ label, value, choices, onValue, wide }: SelectFieldProps<T>) {
  const id = useId();
  const listed = choices.some((choice) => String(choice.value) === String(value));
  const entries = listed ? choices : [...choices, { value, label: String(value) }];
  return (
    <Field label={label} id={id} wide={wide}>
      <select
        id={id}
        value={String(value)}
        onChange={(e) => {
          const chosen = entries.find((choice) => String(choice.value) === e.target.value);
          if (chosen) onValue(chosen.value);
        }}
      >
        {entries.map((choice) => (
          <option key={String(choice.value)} value={String(choice.value)}>
            {choice.label}
          </option>
        ))}
      </select>
    </Field>
  );
}

export function CheckField({ label, checked, onValue }: { label: string; checked: boolean; onValue: (on: boolean) => void }) {
  return (
    <label className="settings-check">
      <input type="checkbox" checked={checked} onChange={(e) => onValue(e.target.checked)} />
      <span>{label}</span>
    </label>
  );
}
