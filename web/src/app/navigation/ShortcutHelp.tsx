import { SHORTCUT_HELP_ROWS } from './commands';
import { useCommandPaletteStore } from './commandPaletteStore';
import './overlays.css';

export function ShortcutHelp() {
  const open = useCommandPaletteStore((s) => s.helpOpen);
  const setHelp = useCommandPaletteStore((s) => s.setHelp);
  if (!open) return null;
  const close = () => setHelp(false);
  return (
    <div className="overlay-layer" onClick={close}>
      <div className="overlay-dialog help" role="dialog" aria-label="Keyboard shortcuts" onClick={(e) => e.stopPropagation()}>
        <h2>Keyboard shortcuts</h2>
        <p className="help-lead">Work faster with the keyboard.</p>
        <dl>
          {SHORTCUT_HELP_ROWS.map((row) => (
            <div key={row.label} className="help-row">
              <dt>{row.label}</dt>
              <dd>
                <kbd>{row.keys}</kbd>
              </dd>
            </div>
          ))}
        </dl>
        <button type="button" className="overlay-close" onClick={close}>
          Close
        </button>
      </div>
    </div>
  );
}
