import { useEffect } from 'react';
import { nuvikHost } from '../host';
import { useNuvikSessionStore } from '../state/sessionStore';
import { useNuvikViewStore } from '../state/settingsStore';
import { FOCUS_COMPOSER_EVENT } from './Composer';

const REFOCUS_MS = 80;

/** Ctrl/Cmd+J toggles the panel, Ctrl/Cmd+K opens its chat with the composer focused, Escape closes it. */
export function usePanelShortcuts(): void {
  useEffect(() => {
    const timers = new Set<ReturnType<typeof setTimeout>>();
    const onKey = (event: KeyboardEvent) => {
      const session = useNuvikSessionStore.getState();
      const modifier = event.ctrlKey || event.metaKey;
      const key = event.key.toLowerCase();
      if (modifier && key === 'j') {
        event.preventDefault();
        session.toggle();
      } else if (modifier && key === 'k') {
        event.preventDefault();
        useNuvikViewStore.getState().setView('chat');
        if (!session.isOpen) session.open();
        window.dispatchEvent(new Event(FOCUS_COMPOSER_EVENT));
        // Again once the opened panel has drawn its composer.
        const timer = setTimeout(() => {
          timers.delete(timer);
          window.dispatchEvent(new Event(FOCUS_COMPOSER_EVENT));
        }, REFOCUS_MS);
        timers.add(timer);
      } else if (event.key === 'Escape' && session.isOpen && !nuvikHost().isTypingTarget(event.target)) {
        session.close();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => {
      window.removeEventListener('keydown', onKey);
      timers.forEach(clearTimeout);
    };
  }, []);
}
