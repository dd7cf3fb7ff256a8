import type { Reply } from '../http/reply.ts';
import type { BackofficeData } from '../store/types.ts';
import type { AssistantState, SavedChat } from './memory.ts';
import { builtInReply, type ReplyInput } from './replies.ts';

function pause(ms: number, signal: AbortSignal): Promise<void> {
  return new Promise((done) => {
    if (ms <= 0 || signal.aborted) return done();
    const stop = () => { clearTimeout(timer); done(); };
    const timer = setTimeout(() => { signal.removeEventListener('abort', stop); done(); }, ms);
    signal.addEventListener('abort', stop, { once: true });
  });
}

/** Waits until the test releases held streams, or the client stops this one. */
function hold(state: AssistantState, signal: AbortSignal): Promise<void> {
  return new Promise((done) => {
    if (signal.aborted) return done();
    const go = () => {
      const at = state.held.indexOf(go);
      if (at >= 0) state.held.splice(at, 1);
      done();
    };
    state.held.push(go);
    signal.addEventListener('abort', go, { once: true });
  });
}

/**
 * Each line leaves in two writes cut in the middle of its bytes (a character may be cut in two),
 * as a real network delivers a stream.
 */
function* halves(line: string): Generator<Buffer> {
  const bytes = Buffer.from(`${line}\n`, 'utf8');
  const cut = Math.floor(bytes.length / 2);
  yield bytes.subarray(0, cut);
  yield bytes.subarray(cut);
}

function deltaOf(line: string): string {
  try {
    const event = JSON.parse(line.replace(/^data: /, '')) as { type?: unknown; delta?: unknown };
    return event.type === 'text_delta' && typeof event.delta === 'string' ? event.delta : '';
  } catch {
    return '';
  }
}

/** The event stream of one reply: a scripted one when the control interface queued it, else the built-in one. */
export function replyStream(state: AssistantState, data: BackofficeData, chat: SavedChat, input: ReplyInput): Reply {
  const script = state.scripts.shift();
  if (script?.status !== undefined) return { status: script.status, headers: { 'content-type': 'application/json' }, body: JSON.stringify({ message: 'Scripted failure' }) };
  const lines = script
    ? [...(script.lines ?? []), ...(script.events ?? []).map((event) => `data: ${JSON.stringify(event)}`)]
    : [
        `data: ${JSON.stringify({ type: 'session', sessionId: chat.id })}`,
        ...builtInReply(state, data, input).map((event) => `data: ${JSON.stringify(event)}`),
        `data: ${JSON.stringify({ type: 'done' })}`,
      ];
  const delay = script?.delayMs ?? state.paceMs;
  const holdAt = state.holdAt === undefined ? -1 : state.holdAt < 0 ? lines.length + state.holdAt : state.holdAt;
  state.holdAt = undefined;
  let answer = '';
  return {
    status: 200,
    headers: { 'content-type': 'text/event-stream; charset=utf-8', 'cache-control': 'no-cache' },
    stream: async function* (signal) {
      try {
        for (const [index, line] of lines.entries()) {
          if (index === holdAt) await hold(state, signal);
          await pause(delay, signal);
          if (signal.aborted) break;
          answer += deltaOf(line);
          yield* halves(line);
        }
      } finally {
        // What was sent is what the chat keeps, also when the client stopped the reply.
        if (signal.aborted) state.abortedStreams += 1;
        if (answer !== '') {
          chat.messages.push({ role: 'assistant', content: answer, created_at: new Date().toISOString() });
          if (chat.summary === '') chat.summary = answer.replace(/[*_#|`[\]()]/g, '').trim().slice(0, 100);
        }
      }
    },
  };
}
