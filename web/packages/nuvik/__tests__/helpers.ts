// The assistant runs here with the parts the app lends it (its token rule, storage, keyboard rule).
import '@/app/assistant/nuvikHost';
import { act } from '@testing-library/react';
import { vi } from 'vitest';
import { useNuvikChatsStore } from '../state/chatsStore';
import { useNuvikSessionStore } from '../state/sessionStore';
import { useNuvikSettingsStore, useNuvikViewStore } from '../state/settingsStore';

export interface RecordedCall {
  url: string;
  init: RequestInit;
  body: unknown;
}

/** A body that hands out its chunks when the test says so. */
export function controlledBody() {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const stream = new ReadableStream<Uint8Array>({ start: (c) => { controller = c; } });
  const encoder = new TextEncoder();
  return {
    stream,
    push: (text: string) => controller.enqueue(encoder.encode(text)),
    end: () => controller.close(),
  };
}

export function streamOf(lines: string[]): ReadableStream<Uint8Array> {
  const encoder = new TextEncoder();
  return new ReadableStream({
    start(controller) {
      for (const line of lines) controller.enqueue(encoder.encode(`${line}\n`));
      controller.close();
    },
  });
}

export type Answer = Response | Error | unknown | ((call: RecordedCall) => Response | Promise<Response>);

/** Replaces fetch: each call takes the next answer (a response, a thrown value, or a function of the call). */
export function stubFetch(...answers: Answer[]) {
  const calls: RecordedCall[] = [];
  const fetchStub = vi.fn(async (url: string, init: RequestInit = {}) => {
    const call = { url, init, body: typeof init.body === 'string' ? JSON.parse(init.body) : undefined };
    calls.push(call);
    const answer = answers.length > 1 ? answers.shift() : answers[0];
    if (typeof answer === 'function') {
      return await new Promise<Response>((resolve, reject) => {
        init.signal?.addEventListener('abort', () => reject(new DOMException('The operation was aborted.', 'AbortError')));
        Promise.resolve((answer as (c: RecordedCall) => Response | Promise<Response>)(call)).then(resolve, reject);
      });
    }
    if (answer instanceof Response) return answer;
    throw answer;
  });
  vi.stubGlobal('fetch', fetchStub);
  return calls;
}

export const json = (value: unknown, status = 200, statusText = 'OK') =>
  new Response(JSON.stringify(value), { status, statusText, headers: { 'content-type': 'application/json' } });

export function resetNuvik(): void {
  act(() => {
    useNuvikSessionStore.setState({ isOpen: false, sessionId: null, messages: [], isStreaming: false });
    useNuvikSettingsStore.setState({ mode: 'ask', voiceEnabled: true, autoApproveReadOnly: true, showThinking: true, panelWidth: 380 });
    useNuvikChatsStore.setState({ recent: [] });
    useNuvikViewStore.setState({ view: 'chat' });
  });
  document.cookie = 'token=; expires=Thu, 01 Jan 1970 00:00:00 GMT; path=/';
  localStorage.clear();
}

export const session = () => useNuvikSessionStore.getState();
export const lastMessage = () => session().messages[session().messages.length - 1]!;

/** Polls on real timers (vi.waitFor moves faked clocks along), up to a bound a loaded machine meets. */
export async function settle(check: () => boolean, what = 'the condition', ms = 20_000): Promise<void> {
  const end = performance.now() + ms;
  while (!check()) {
    if (performance.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 5));
  }
}
