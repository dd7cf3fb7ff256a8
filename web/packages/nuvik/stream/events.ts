import { isRecord } from '../lib/records';
import { toolCallStatusOrError, type ToolCallStatus } from '../types';

/** One event of the reply stream (members camelCase, as the stream writes them). */
export type NuvikStreamEvent =
  | { type: 'session'; sessionId: string }
  | { type: 'text_delta'; delta: string }
  | { type: 'thinking_start'; blockId: string }
  | { type: 'thinking_delta'; blockId: string; delta: string }
  | { type: 'thinking_end'; blockId: string; durationMs?: number }
  | { type: 'tool_call'; blockId: string; name: string; mode: string; input: unknown; requiresApproval: boolean; preview?: string }
  | { type: 'tool_result'; blockId: string; status: ToolCallStatus; output?: unknown; summary?: string; error?: string }
  | { type: 'message_end' }
  | { type: 'done' }
  | { type: 'error'; error: string; recoverable: boolean };

export const UNEXPECTED_FAILURE = 'An unexpected error occurred. Please try again.';

const str = (value: unknown): value is string => typeof value === 'string';
const optionalText = (value: unknown): string | undefined => (str(value) ? value : undefined);

function typedEvent(type: string, o: Record<string, unknown>): NuvikStreamEvent | null {
  switch (type) {
    case 'session':
      if (typeof o.sessionId === 'number' && Number.isFinite(o.sessionId)) return { type, sessionId: String(o.sessionId) };
      return str(o.sessionId) && o.sessionId !== '' ? { type, sessionId: o.sessionId } : null;
    case 'text_delta':
      return str(o.delta) ? { type, delta: o.delta } : null;
    case 'thinking_start':
      return str(o.blockId) ? { type, blockId: o.blockId } : null;
    case 'thinking_delta':
      return str(o.blockId) && str(o.delta) ? { type, blockId: o.blockId, delta: o.delta } : null;
    case 'thinking_end':
      if (!str(o.blockId)) return null;
      return typeof o.durationMs === 'number' && Number.isFinite(o.durationMs) && o.durationMs >= 0
        ? { type, blockId: o.blockId, durationMs: o.durationMs }
        : { type, blockId: o.blockId };
    case 'tool_call':
      if (!str(o.blockId)) return null;
      return {
        type, blockId: o.blockId, name: str(o.name) ? o.name : '', mode: str(o.mode) ? o.mode : '', input: o.input,
        requiresApproval: o.requiresApproval === true, preview: optionalText(o.preview),
      };
    case 'tool_result': {
      if (!str(o.blockId)) return null;
      // A status word the card cannot show would leave it without a status line: it reads as a failure.
      const status = toolCallStatusOrError(o.status);
      return { type, blockId: o.blockId, status, output: o.output, summary: optionalText(o.summary), error: optionalText(o.error) };
    }
    case 'message_end':
    case 'done':
      return { type };
    case 'error':
      return { type, error: str(o.error) && o.error.trim() !== '' ? o.error : UNEXPECTED_FAILURE, recoverable: o.recoverable === true };
    default:
      return null;
  }
}

/** One line of the body as an event, or null when it is to be passed over. */
export function parseStreamLine(line: string): NuvikStreamEvent | null {
  const text = (line.startsWith('data: ') ? line.slice(6) : line).trim();
  if (text === '') return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (!isRecord(value)) return null;
  if (str(value.type)) return typedEvent(value.type, value);
  if (value.done === true) return { type: 'done' };
  if (str(value.text)) return { type: 'text_delta', delta: value.text };
  return null;
}

/**
 * Reads a body as UTF-8 text as it arrives and hands over each line (cut at line feeds); the
 * text after the last line feed is one more line when the body ends.
 */
export async function readLines(body: ReadableStream<Uint8Array>, onLine: (line: string) => void, signal?: AbortSignal): Promise<void> {
  const reader = body.getReader();
  // An abort ends the read at once, whether or not the body itself reports it.
  const cancel = () => void reader.cancel().catch(() => undefined);
  signal?.addEventListener('abort', cancel, { once: true });
  const decoder = new TextDecoder('utf-8');
  let pending = '';
  try {
    for (;;) {
      const { done, value } = await reader.read();
      pending += done ? decoder.decode() : decoder.decode(value, { stream: true });
      let cut = pending.indexOf('\n');
      while (cut >= 0) {
        onLine(pending.slice(0, cut));
        pending = pending.slice(cut + 1);
        cut = pending.indexOf('\n');
      }
      if (done) break;
    }
  } finally {
    signal?.removeEventListener('abort', cancel);
    reader.releaseLock();
  }
  if (signal?.aborted) throw new DOMException('The reply was stopped.', 'AbortError');
  if (pending !== '') onLine(pending);
}
