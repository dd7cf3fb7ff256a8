import { Mic, MicOff, Send, Square } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef } from 'react';
import { inferMode } from '../modes/inferMode';
import { modeById } from '../modes/modes';
import { useNuvikSessionStore } from '../state/sessionStore';
import { useNuvikSettingsStore } from '../state/settingsStore';
import { IconButton } from './IconButton';
import { ModePicker } from './ModePicker';
import { useDictation } from './useDictation';

export const FOCUS_COMPOSER_EVENT = 'nuvik:focus-composer';
const LINE = 20;
const MIN_HEIGHT = 28;
const MAX_HEIGHT = 6 * LINE + 8;

interface ComposerProps {
  /** The panel is open: the composer takes the focus when it is shown. */
  shown: boolean;
  draft: string;
  setDraft: (text: string | ((old: string) => string)) => void;
  placeholder?: string;
  onSend: (text: string) => void;
  onStop: () => void;
}

export function Composer({ shown, draft, setDraft, placeholder, onSend, onStop }: ComposerProps) {
  const streaming = useNuvikSessionStore((s) => s.isStreaming);
  const mode = useNuvikSettingsStore((s) => s.mode);
  const voiceEnabled = useNuvikSettingsStore((s) => s.voiceEnabled);
  const area = useRef<HTMLTextAreaElement>(null);
  const dictation = useDictation((text) => setDraft((old) => (old === '' || /\s$/.test(old) ? old + text : `${old} ${text}`)));
  const blank = draft.trim() === '';
  const guessed = inferMode(draft, mode);

  // 20 px a line and 8 px of padding, one line up to six, scrolling beyond.
  useLayoutEffect(() => {
    const element = area.current;
    if (!element) return;
    element.style.height = 'auto';
    element.style.height = `${Math.min(MAX_HEIGHT, Math.max(MIN_HEIGHT, element.scrollHeight))}px`;
  }, [draft]);

  useEffect(() => {
    const focus = () => {
      const element = area.current;
      // An open dialog (the command palette answers the same shortcut) keeps the keyboard.
      if (!element || document.activeElement?.closest('[role="dialog"], [aria-modal="true"]')) return;
      element.focus();
      element.setSelectionRange(element.value.length, element.value.length);
    };
    if (shown) focus();
    window.addEventListener(FOCUS_COMPOSER_EVENT, focus);
    return () => window.removeEventListener(FOCUS_COMPOSER_EVENT, focus);
  }, [shown]);

  const send = () => {
    if (blank || streaming) return;
    onSend(draft.trim());
    setDraft('');
  };

  return (
    <div className="nuvik-composer">
      <textarea
        ref={area}
        rows={1}
        aria-label="Message Nuvik"
        placeholder={placeholder || 'Ask Nuvik anything…'}
        value={draft}
        onChange={(event) => setDraft(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter' && !event.shiftKey && !event.nativeEvent.isComposing) {
            event.preventDefault();
            send();
          }
        }}
      />
      {!blank && !streaming && guessed !== mode ? (
        <div className="nuvik-mode-note">
          <span>Mode</span> <strong>{modeById(guessed).label}</strong>
        </div>
      ) : null}
      <div className="nuvik-composer-row">
        <ModePicker />
        <div className="nuvik-composer-actions">
          {!voiceEnabled ? null : dictation.available ? (
            <IconButton
              label={dictation.listening ? 'Stop dictation' : 'Start dictation'}
              tip={dictation.listening ? 'Stop dictating' : 'Dictate'}
              active={dictation.listening}
              onClick={dictation.listening ? dictation.stop : dictation.start}
            >
              <Mic size={15} aria-hidden="true" />
            </IconButton>
          ) : (
            <IconButton label="Speech unavailable" tip="Speech recognition unavailable" disabled>
              <MicOff size={15} aria-hidden="true" />
            </IconButton>
          )}
          {streaming ? (
            <IconButton label="Stop generating" className="nuvik-stop" onClick={onStop}>
              <Square size={13} fill="currentColor" aria-hidden="true" />
            </IconButton>
          ) : (
            <IconButton label="Send message" tip="Send (Enter)" className="nuvik-send" disabled={blank} onClick={send}>
              <Send size={15} aria-hidden="true" />
            </IconButton>
          )}
        </div>
      </div>
    </div>
  );
}
