import { lastAssistant, useNuvikSessionStore } from '../state/sessionStore';
import type { NuvikStreamEvent } from './events';

/** What one prompt's reply remembers while its events arrive. */
export interface ReplyRun {
  /** The conversation had a session id when the prompt was sent: "session" events then change nothing. */
  hadSessionId: boolean;
  /** Start times of the thinking blocks opened by this reply. */
  thinkingStarts: Map<string, number>;
  now: () => number;
}

export function newReplyRun(hadSessionId: boolean, now: () => number = Date.now): ReplyRun {
  return { hadSessionId, thinkingStarts: new Map(), now };
}

let errorLines = 0;

/** A text block holding a blank line and the message in italics. */
export function appendErrorLine(message: string): void {
  errorLines += 1;
  useNuvikSessionStore.getState().appendBlockToLastAssistant({ id: `error-${Date.now()}-${errorLines}`, type: 'text', content: `\n\n_${message}_` });
}

/** Applies one event of the reply stream to the conversation. */
export function applyStreamEvent(event: NuvikStreamEvent, run: ReplyRun): void {
  const store = useNuvikSessionStore.getState();
  switch (event.type) {
    case 'session':
      if (!run.hadSessionId) store.setSessionId(event.sessionId);
      return;
    case 'text_delta':
      store.appendToLastAssistantMessage(event.delta);
      return;
    case 'thinking_start':
      store.appendBlockToLastAssistant({ id: event.blockId, type: 'thinking', content: '' });
      run.thinkingStarts.set(event.blockId, run.now());
      return;
    case 'thinking_delta': {
      const block = lastAssistant(store.messages)?.blocks.find((b) => b.id === event.blockId);
      if (block?.type === 'thinking') store.updateBlockOnLastAssistant(event.blockId, { content: block.content + event.delta });
      return;
    }
    case 'thinking_end': {
      const started = run.thinkingStarts.get(event.blockId);
      const durationMs = event.durationMs ?? (started === undefined ? undefined : Math.max(0, run.now() - started));
      if (durationMs !== undefined) store.updateBlockOnLastAssistant(event.blockId, { durationMs });
      return;
    }
    case 'tool_call':
      store.appendBlockToLastAssistant({
        id: event.blockId, type: 'tool_call', name: event.name, mode: event.mode, input: event.input,
        status: event.requiresApproval ? 'pending' : 'running', requiresApproval: event.requiresApproval,
        ...(event.preview === undefined ? {} : { preview: event.preview }),
      });
      return;
    case 'tool_result': {
      const members: Record<string, unknown> = {};
      if (event.output !== undefined) members.output = event.output;
      if (event.summary !== undefined) members.summary = event.summary;
      if (event.error !== undefined) members.error = event.error;
      store.setToolStatus(event.blockId, event.status, members);
      return;
    }
    case 'message_end':
    case 'done':
      store.setStreaming(false);
      return;
    case 'error':
      appendErrorLine(event.error);
      if (!event.recoverable) store.setStreaming(false);
      return;
  }
}
