import { assistantFetch, failureMessage, httpFailure } from '../api/request';
import type { PageContext } from '../pageContext/types';
import { useNuvikSessionStore } from '../state/sessionStore';
import { useNuvikSettingsStore } from '../state/settingsStore';
import type { AssistantModeId } from '../types';
import { abortActiveStream, beginStream, endStream } from './activeStream';
import { appendErrorLine, applyStreamEvent, newReplyRun } from './applyEvent';
import { parseStreamLine, readLines, UNEXPECTED_FAILURE } from './events';

export interface StreamTarget {
  userId: number;
  apiBaseUrl: string;
  systemContext: string;
  pageContext: PageContext;
}

const isAbort = (failure: unknown, signal: AbortSignal) =>
  signal.aborted || (failure instanceof DOMException && failure.name === 'AbortError');

/** Sends a prompt and applies its streamed reply; nothing happens for a blank text or while a reply streams. */
export async function sendPrompt(target: StreamTarget, text: string, mode?: AssistantModeId): Promise<void> {
  const prompt = text.trim();
  const session = useNuvikSessionStore.getState();
  if (prompt === '' || session.isStreaming) return;
  const now = Date.now();
  session.addMessage({ id: `user-${now}`, role: 'user', blocks: [], content: prompt, createdAt: new Date(now).toISOString() });
  const sessionId = session.sessionId;
  session.startAssistantMessage();
  const controller = beginStream();
  const run = newReplyRun(sessionId !== null);
  try {
    const response = await assistantFetch(target.apiBaseUrl, 'ai/generate-text-stream', {
      method: 'POST',
      signal: controller.signal,
      body: {
        prompt,
        session_id: sessionId ?? '',
        user_id: target.userId,
        system_context: target.systemContext || '',
        page_context: target.pageContext,
        mode: mode ?? useNuvikSettingsStore.getState().mode,
      },
    });
    if (!response.ok) throw httpFailure(response);
    if (response.body) {
      await readLines(response.body, (line) => {
        const event = parseStreamLine(line);
        if (event && !controller.signal.aborted) applyStreamEvent(event, run);
      }, controller.signal);
    }
    if (!controller.signal.aborted) useNuvikSessionStore.getState().setStreaming(false);
  } catch (failure) {
    if (isAbort(failure, controller.signal)) return;
    useNuvikSessionStore.getState().setStreaming(false);
    appendErrorLine(`Error: ${failureMessage(failure, UNEXPECTED_FAILURE)}`);
  } finally {
    endStream(controller);
  }
}

/** Aborts the reply; what arrived so far stays. */
export function stopStreaming(): void {
  abortActiveStream();
  useNuvikSessionStore.getState().setStreaming(false);
}
