import { useState } from 'react';
import { useNavigate } from 'react-router';
import { paletteEntries } from './commands';
import { useCommandPaletteStore } from './commandPaletteStore';
import type { FeatureSwitches } from './features';
import './overlays.css';

interface CommandPaletteProps {
  features: FeatureSwitches;
  businessProfile: string | undefined;
}

export function CommandPalette({ features, businessProfile }: CommandPaletteProps) {
  const open = useCommandPaletteStore((s) => s.commandOpen);
  if (!open) return null;
  // Mounted afresh on each opening, so the search starts empty.
  return <PaletteDialog features={features} businessProfile={businessProfile} />;
}

function PaletteDialog({ features, businessProfile }: CommandPaletteProps) {
  const setCommand = useCommandPaletteStore((s) => s.setCommand);
  const navigate = useNavigate();
  const [search, setSearch] = useState('');
  const entries = paletteEntries(features, businessProfile, search);
  const close = () => setCommand(false);

  return (
    <div className="overlay-layer" onClick={close}>
      <div
        className="overlay-dialog palette"
        role="dialog"
        aria-label="Command palette"
        onClick={(event) => event.stopPropagation()}
      >
        <input
          autoFocus
          className="palette-search"
          placeholder="Type a command or search..."
          value={search}
          onChange={(event) => setSearch(event.target.value)}
          onKeyDown={(event) => {
            if (event.key === 'Escape') close();
          }}
        />
        <ul className="palette-list">
          {entries.length === 0 ? <li className="palette-empty">No commands found</li> : null}
          {entries.map((entry) => (
            <li key={entry.id}>
              <button
                type="button"
                onClick={() => {
                  close();
                  void navigate(entry.path);
                }}
              >
                <span>{entry.label}</span>
                <small>{entry.category}</small>
              </button>
            </li>
          ))}
        </ul>
      </div>
    </div>
  );
}
