import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';

interface SpeechResult {
  isFinal: boolean;
  0: { transcript: string };
}

interface SpeechResultEvent {
  resultIndex: number;
  results: ArrayLike<SpeechResult>;
}

interface Recognition {
  lang: string;
  continuous: boolean;
  interimResults: boolean;
  onresult: ((event: SpeechResultEvent) => void) | null;
  onerror: (() => void) | null;
  onend: (() => void) | null;
  start(): void;
  stop(): void;
}

type RecognitionConstructor = new () => Recognition;

function recognitionConstructor(): RecognitionConstructor | null {
  const scope = window as unknown as { SpeechRecognition?: RecognitionConstructor; webkitSpeechRecognition?: RecognitionConstructor };
  return scope.SpeechRecognition ?? scope.webkitSpeechRecognition ?? null;
}

/**
 * Continuous dictation in en-US. Interim results are reported, and each result is handed over
 * once, when the recogniser calls it final.
 */
export function useDictation(onText: (text: string) => void) {
  const [listening, setListening] = useState(false);
  const recognition = useRef<Recognition | null>(null);
  const deliver = useRef(onText);
  useLayoutEffect(() => {
    deliver.current = onText;
  });
  const available = recognitionConstructor() !== null;

  const stop = useCallback(() => {
    recognition.current?.stop();
    recognition.current = null;
    setListening(false);
  }, []);

  const start = useCallback(() => {
    const Ctor = recognitionConstructor();
    if (!Ctor) return;
    try {
      const r = new Ctor();
      r.lang = 'en-US';
      r.continuous = true;
      r.interimResults = true;
      const delivered = new Set<number>();
      r.onresult = (event) => {
        for (let i = event.resultIndex; i < event.results.length; i++) {
          const result = event.results[i]!;
          if (!result.isFinal || delivered.has(i)) continue;
          delivered.add(i);
          const text = result[0].transcript.trim();
          if (text !== '') deliver.current(text);
        }
      };
      const end = () => {
        if (recognition.current === r) recognition.current = null;
        setListening(false);
      };
      r.onerror = end;
      r.onend = end;
      r.start();
      recognition.current = r;
      setListening(true);
    } catch {
      setListening(false);
    }
  }, []);

  useEffect(() => () => recognition.current?.stop(), []);

  return { available, listening, start, stop };
}
