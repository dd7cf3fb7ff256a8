import { ChevronDown } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { ASSISTANT_MODES, modeById } from '../modes/modes';
import { useNuvikSettingsStore } from '../state/settingsStore';
import { MODE_ICONS } from './modeIcons';

/** The composer's chip with the current mode, opening the list of the four modes above it. */
export function ModePicker() {
  const mode = useNuvikSettingsStore((s) => s.mode);
  const setMode = useNuvikSettingsStore((s) => s.setMode);
  const [open, setOpen] = useState(false);
  const root = useRef<HTMLDivElement>(null);
  const current = modeById(mode);
  const Icon = MODE_ICONS[mode];

  useEffect(() => {
    if (!open) return undefined;
    const outside = (event: MouseEvent) => {
      if (!root.current?.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', outside);
    return () => document.removeEventListener('mousedown', outside);
  }, [open]);

  return (
    <div
      className="nuvik-mode-picker"
      ref={root}
      onKeyDown={(event) => {
        if (event.key === 'Escape' && open) {
          // Closes the menu only, not the panel around it.
          event.stopPropagation();
          setOpen(false);
        }
      }}
    >
      <button type="button" className="nuvik-mode-chip" aria-haspopup="menu" aria-expanded={open} onClick={() => setOpen(!open)}>
        <Icon size={13} aria-hidden="true" />
        <span>{current.label}</span>
        <ChevronDown size={12} aria-hidden="true" />
      </button>
      {open ? (
        <div className="nuvik-mode-menu" role="menu" aria-label="Mode">
          {ASSISTANT_MODES.map((item) => {
            const ItemIcon = MODE_ICONS[item.id];
            return (
              <button
                key={item.id}
                type="button"
                role="menuitemradio"
                aria-checked={item.id === mode}
                className={item.id === mode ? 'nuvik-mode-item current' : 'nuvik-mode-item'}
                onClick={() => {
                  setMode(item.id);
                  setOpen(false);
                }}
              >
                <ItemIcon size={15} aria-hidden="true" />
                <span className="nuvik-mode-text">
                  <span className="nuvik-mode-label">{item.label}</span>
                  <span className="nuvik-mode-description">{item.description}</span>
                </span>
              </button>
            );
          })}
        </div>
      ) : null}
    </div>
  );
}
