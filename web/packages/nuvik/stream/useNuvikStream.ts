import { useCallback } from 'react';
import type { PageContext } from '../pageContext/types';
import type { AssistantModeId } from '../types';
import { sendPrompt, stopStreaming } from './sendPrompt';

/** Sends prompts with the panel's current page context and stops the reply that streams. */
export function useNuvikStream(userId: number, apiBaseUrl: string, systemContext: string, pageContext: PageContext) {
  const sendMessage = useCallback(
    (text: string, mode?: AssistantModeId) => sendPrompt({ userId, apiBaseUrl, systemContext, pageContext }, text, mode),
    [userId, apiBaseUrl, systemContext, pageContext],
  );
  return { sendMessage, stopStreaming };
}
