// One-shot speech recognition in en-US, where the web view offers it.

interface RecognitionResultEvent {
  results: ArrayLike<ArrayLike<{ transcript: string }>>;
}

interface Recognition {
  lang: string;
  interimResults: boolean;
  maxAlternatives: number;
  continuous: boolean;
  onresult: ((event: RecognitionResultEvent) => void) | null;
  onerror: (() => void) | null;
  onend: (() => void) | null;
  start(): void;
  stop(): void;
}

type RecognitionConstructor = new () => Recognition;

interface SpeechHandlers {
  onResult: (text: string) => void;
  onEnd: () => void;
}

export function startSpeechRecognition(handlers: SpeechHandlers, scope: object = window): { stop: () => void } | null {
  const ctor = (scope as { SpeechRecognition?: RecognitionConstructor; webkitSpeechRecognition?: RecognitionConstructor });
  const Ctor = ctor.SpeechRecognition ?? ctor.webkitSpeechRecognition;
  if (!Ctor) return null;
  try {
    const recognition = new Ctor();
    recognition.lang = 'en-US';
    recognition.interimResults = false;
    recognition.maxAlternatives = 1;
    recognition.continuous = false;
    let ended = false;
    const end = () => {
      if (ended) return;
      ended = true;
      handlers.onEnd();
    };
    recognition.onresult = (event) => {
      handlers.onResult(event.results[0]?.[0]?.transcript ?? '');
      end();
    };
    recognition.onerror = end;
    recognition.onend = end;
    recognition.start();
    return { stop: () => recognition.stop() };
  } catch {
    return null;
  }
}
