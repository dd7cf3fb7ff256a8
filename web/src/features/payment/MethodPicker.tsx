import type { LucideIcon } from 'lucide-react';

export interface MethodChoice<Id extends string> {
  id: Id;
  label: string;
  icon: LucideIcon;
}

/** The row of payment-method buttons; the chosen one is pressed. */
export function MethodPicker<Id extends string>({
  methods,
  value,
  onChange,
  className = 'pay-methods',
}: {
  methods: ReadonlyArray<MethodChoice<Id>>;
  value: Id;
  onChange: (id: Id) => void;
  className?: string;
}) {
  return (
    <div className={className} role="group" aria-label="Payment method">
      {methods.map(({ id, label, icon: Icon }) => (
        <button
          key={id}
          type="button"
          className={value === id ? 'pay-method is-selected' : 'pay-method'}
          aria-pressed={value === id}
          onClick={() => onChange(id)}
        >
          <Icon aria-hidden="true" />
          {label}
        </button>
      ))}
    </div>
  );
}
