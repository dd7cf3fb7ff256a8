import { Mic, Search } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { startSpeechRecognition } from './speech';
import './widgets.css';

interface SearchBarProps {
  value: string;
  onChange: (text: string) => void;
  placeholder?: string;
  enableVoice?: boolean;
  autoFocus?: boolean;
  onSubmit?: (text: string) => void;
}

export function SearchBar({ value, onChange, placeholder = 'Search...', enableVoice = true, autoFocus = false, onSubmit }: SearchBarProps) {
  const [listening, setListening] = useState(false);
  const input = useRef<HTMLInputElement>(null);
  const stop = useRef<(() => void) | null>(null);

  useEffect(() => {
    if (autoFocus) input.current?.focus();
  }, [autoFocus]);
  useEffect(() => () => stop.current?.(), []);

  const listen = () => {
    if (listening) return;
    const handle = startSpeechRecognition({
      onResult: (text) => onChange(text),
      onEnd: () => setListening(false),
    });
    if (!handle) return; // no speech recognition here: the button does nothing
    stop.current = handle.stop;
    setListening(true);
  };

  return (
    <div className="search-bar">
      <Search className="search-bar-glyph" aria-hidden="true" />
      <input
        ref={input}
        type="search"
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
        onKeyDown={(event) => {
          if (event.key === 'Enter') onSubmit?.(event.currentTarget.value);
        }}
      />
      {enableVoice ? (
        <button
          type="button"
          className={listening ? 'search-bar-voice listening' : 'search-bar-voice'}
          aria-label="Voice search"
          title="Voice search"
          onClick={listen}
        >
          <Mic aria-hidden="true" />
        </button>
      ) : null}
    </div>
  );
}
