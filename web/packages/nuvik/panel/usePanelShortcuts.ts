import { useEffect } from 'react';
import { nuvikHost } from '../host';
import { useNuvikSessionStore } from '../state/sessionStore';

/**
 * Ctrl/Cmd+J toggles the panel and Escape closes it. Ctrl/Cmd+K belongs to the app's command
 * palette alone, so one key never opens two things.
 */
export function usePanelShortcuts(): void {
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      const session = useNuvikSessionStore.getState();
      if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'j') {
        event.preventDefault();
        session.toggle();
      } else if (event.key === 'Escape' && session.isOpen && !nuvikHost().isTypingTarget(event.target)) {
        session.close();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);
}
