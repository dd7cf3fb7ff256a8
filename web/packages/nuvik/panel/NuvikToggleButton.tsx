import { useNuvikSessionStore } from '../state/sessionStore';
import { NuvikLogo } from './NuvikLogo';
import './nuvik.css';

/** The header's switch for the assistant panel. */
export function NuvikToggleButton() {
  const isOpen = useNuvikSessionStore((s) => s.isOpen);
  const toggle = useNuvikSessionStore((s) => s.toggle);
  return (
    <button type="button" className={`nuvik-toggle${isOpen ? ' open' : ''}`} aria-label="Open Nuvik AI" aria-pressed={isOpen} onClick={toggle}>
      <NuvikLogo size={21} scale={1.18} />
      <span>Nuvik AI</span>
    </button>
  );
}
