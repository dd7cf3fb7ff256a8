import { useEffect, useState } from 'react';
import { useNuvikSessionStore } from '../state/sessionStore';

export const INTRO_FLAG = 'nuvik:intro-shown';
const INTRO_MS = 1500;

/** Marks the intro as shown; true only the first time ever, false when storage is unusable. */
function claimIntro(): boolean {
  try {
    if (window.localStorage.getItem(INTRO_FLAG) === '1') return false;
    window.localStorage.setItem(INTRO_FLAG, '1');
    return true;
  } catch {
    return false;
  }
}

/** True for 1.5 s after the first opening ever in this profile. */
export function useIntro(): boolean {
  const [playing, setPlaying] = useState(() => useNuvikSessionStore.getState().isOpen && claimIntro());
  useEffect(
    () => useNuvikSessionStore.subscribe((state, previous) => {
      if (state.isOpen && !previous.isOpen && claimIntro()) setPlaying(true);
    }),
    [],
  );
  useEffect(() => {
    if (!playing) return undefined;
    const timer = setTimeout(() => setPlaying(false), INTRO_MS);
    return () => clearTimeout(timer);
  }, [playing]);
  return playing;
}
