import { nuvikHost } from '../host';
import { abortActiveStream } from '../stream/activeStream';
import { useNuvikSessionStore } from './sessionStore';
import { useNuvikViewStore } from './settingsStore';

/** The conversation on screen ends with the operator's session: the next operator starts clean. */
export function closeConversation(): void {
  abortActiveStream();
  useNuvikSessionStore.getState().reset();
  useNuvikViewStore.getState().setView('chat');
}

let stopFollowing: (() => void) | null = null;

/** Follows the app's operator from now on (once; a second call replaces the first). */
export function followOperator(): void {
  stopFollowing?.();
  stopFollowing = nuvikHost().onOperatorEnd(closeConversation);
}
