const ROWS = [['1', '2', '3'], ['4', '5', '6'], ['7', '8', '9'], ['', '0', 'Backspace']];

export function PinPad({ onKey }: { onKey: (key: string) => void }) {
  return (
    <div className="signin-keypad">
      {ROWS.flat().map((key, index) =>
        key === '' ? (
          <span key={`gap-${index}`} aria-hidden="true" />
        ) : (
          <button key={key} type="button" className="signin-key" onClick={() => onKey(key)}
            aria-label={key === 'Backspace' ? 'Delete' : key}>
            {key === 'Backspace' ? '⌫' : key}
          </button>
        ),
      )}
    </div>
  );
}

export function PinBoxes({ value, revealed, invalid, shaking }: { value: string; revealed: boolean; invalid: boolean; shaking: boolean }) {
  const classes = ['signin-pin', invalid ? 'signin-pin--error' : '', shaking ? 'signin-pin--shake' : ''].filter(Boolean).join(' ');
  return (
    <div className={classes} data-testid="pin-boxes" aria-label={`${value.length} of 4 digits entered`}>
      {[0, 1, 2, 3].map((i) => (
        <span key={i} className={i < value.length ? 'signin-pin__box signin-pin__box--filled' : 'signin-pin__box'}>
          {i < value.length ? (revealed ? value[i] : '•') : ''}
        </span>
      ))}
    </div>
  );
}
