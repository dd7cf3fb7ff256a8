import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from '@testing-library/react';
import { sendPrompt, stopStreaming, type StreamTarget } from '../stream/sendPrompt';
import { useNuvikSessionStore } from '../state/sessionStore';
import { useNuvikSettingsStore } from '../state/settingsStore';
import { controlledBody, lastMessage, resetNuvik, session, settle, stubFetch, streamOf } from './helpers';
import { eventually } from '@/test/eventually';

const TARGET: StreamTarget = {
  userId: 42,
  apiBaseUrl: 'http://127.0.0.1:4780/api',
  systemContext: 'User is in the POS app.',
  pageContext: { app: 'pos', route: '/', page: 'Terminal' },
};
const TOKEN = 'aaa.bbb.ccc';
const ok = (lines: string[]) => new Response(streamOf(lines), { status: 200 });
const texts = () => lastMessage().blocks.flatMap((b) => (b.type === 'text' ? [b.content] : []));

beforeEach(resetNuvik);
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('sending a prompt', () => {
  it('posts the prompt with the session, user, contexts and mode, with the bearer token and the cookies', async () => {
    document.cookie = `token=${encodeURIComponent(TOKEN)}; path=/`;
    const calls = stubFetch(ok(['{"done":true}']));
    await sendPrompt(TARGET, '  how much did we sell  ', 'analyst');
    expect(calls).toHaveLength(1);
    const [call] = calls;
    expect(call!.url).toBe('http://127.0.0.1:4780/api/ai/generate-text-stream');
    expect(call!.init.method).toBe('POST');
    expect(call!.init.credentials).toBe('include');
    expect(call!.init.headers).toEqual({ Authorization: `Bearer ${TOKEN}`, 'Content-Type': 'application/json' });
    expect(call!.body).toEqual({
      prompt: 'how much did we sell', session_id: '', user_id: 42, system_context: 'User is in the POS app.',
      page_context: { app: 'pos', route: '/', page: 'Terminal' }, mode: 'analyst',
    });
    expect(session().messages.map((m) => [m.role, m.content])).toEqual([['user', 'how much did we sell'], ['assistant', '']]);
    expect(session().messages[0]!.id).toMatch(/^user-\d+$/);
    expect(session().messages[1]!.id).toMatch(/^assistant-\d+$/);
  });

  it('leaves the Authorization header out for a token that is not three parts, and uses the settings mode', async () => {
    document.cookie = 'token=only.two; path=/';
    act(() => useNuvikSettingsStore.getState().setMode('support'));
    const calls = stubFetch(ok([]));
    await sendPrompt({ ...TARGET, systemContext: '' }, 'hello');
    expect(calls[0]!.init.headers).toEqual({ 'Content-Type': 'application/json' });
    expect(calls[0]!.init.credentials).toBe('include');
    expect(calls[0]!.body).toMatchObject({ mode: 'support', system_context: '' });
  });

  it('does nothing for a blank prompt or while a reply streams', async () => {
    const calls = stubFetch(ok([]));
    await sendPrompt(TARGET, '   ');
    act(() => useNuvikSessionStore.setState({ isStreaming: true }));
    await sendPrompt(TARGET, 'hello');
    expect(calls).toHaveLength(0);
    expect(session().messages).toEqual([]);
  });

  it('appends a data-line delta and a bare text, and a bare done ends the reply', async () => {
    stubFetch(ok(['data: {"type":"text_delta","delta":"Hello "}', '{"text":"Hi"}', '{"done":true}', 'data: not json']));
    await sendPrompt(TARGET, 'hi');
    expect(lastMessage().content).toBe('Hello Hi');
    expect(lastMessage().blocks).toEqual([{ id: `${lastMessage().id}-text-0`, type: 'text', content: 'Hello Hi' }]);
    expect(session().isStreaming).toBe(false);
  });

  it.each([
    ['a new conversation takes the last session id of its first reply', null, 'chat-2'],
    ['a conversation with a session keeps it', 'chat-0', 'chat-0'],
  ])('%s', async (_name, before, after) => {
    act(() => useNuvikSessionStore.setState({ sessionId: before }));
    const calls = stubFetch(ok(['data: {"type":"session","sessionId":"chat-1"}', 'data: {"type":"session","sessionId":"chat-2"}']));
    await sendPrompt(TARGET, 'hi');
    expect(session().sessionId).toBe(after);
    expect(calls[0]!.body).toMatchObject({ session_id: before ?? '' });
  });

  it('builds thinking blocks, timing one without a duration from its start', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    const body = controlledBody();
    stubFetch(new Response(body.stream));
    const sent = sendPrompt(TARGET, 'why');
    body.push('{"type":"thinking_start","blockId":"t1"}\n{"type":"thinking_delta","blockId":"t1","delta":"Look"}\n');
    await settle(() => lastMessage().blocks.length === 1 && lastMessage().blocks[0]!.type === 'thinking');
    vi.advanceTimersByTime(1234);
    body.push('{"type":"thinking_delta","blockId":"t1","delta":"ing"}\n{"type":"thinking_end","blockId":"t1"}\n');
    body.push('{"type":"thinking_start","blockId":"t2"}\n{"type":"thinking_end","blockId":"t2","durationMs":50}\n');
    body.push('{"type":"thinking_end","blockId":"elsewhere"}\n');
    body.end();
    await sent;
    expect(lastMessage().blocks).toEqual([
      { id: 't1', type: 'thinking', content: 'Looking', durationMs: 1234 },
      { id: 't2', type: 'thinking', content: '', durationMs: 50 },
    ]);
    expect(lastMessage().content).toBe('');
  });

  it('adds tool calls pending or running and applies their results', async () => {
    stubFetch(ok([
      '{"type":"tool_call","blockId":"c1","name":"menu.update_price","mode":"agent","input":{"price":4.5},"requiresApproval":true,"preview":"4.10 to 4.50"}',
      '{"type":"tool_call","blockId":"c2","name":"analytics.sales","mode":"analyst","input":{},"requiresApproval":false}',
      '{"type":"tool_result","blockId":"c2","status":"success","summary":"3 orders","output":{"orders":3}}',
    ]));
    await sendPrompt(TARGET, 'go');
    expect(lastMessage().blocks).toEqual([
      { id: 'c1', type: 'tool_call', name: 'menu.update_price', mode: 'agent', input: { price: 4.5 }, status: 'pending', requiresApproval: true, preview: '4.10 to 4.50' },
      { id: 'c2', type: 'tool_call', name: 'analytics.sales', mode: 'analyst', input: {}, status: 'success', requiresApproval: false, summary: '3 orders', output: { orders: 3 } },
    ]);
  });

  it('keeps streaming after a recoverable error and stops at one that is not', async () => {
    const seen: boolean[] = [];
    const unsubscribe = useNuvikSessionStore.subscribe((s, prev) => {
      if (s.messages !== prev.messages && lastMessage().blocks.length > 0) seen.push(s.isStreaming);
    });
    stubFetch(ok([
      '{"type":"error","error":"Rate limited, retrying","recoverable":true}',
      '{"type":"error","error":"Model unavailable","recoverable":false}',
    ]));
    await sendPrompt(TARGET, 'hi');
    unsubscribe();
    expect(texts()).toEqual(['\n\n_Rate limited, retrying_', '\n\n_Model unavailable_']);
    expect(seen).toEqual([true, true]);
    expect(session().isStreaming).toBe(false);
  });

  it.each([
    ['an answer outside 2xx', new Response('oops', { status: 500, statusText: 'Internal Server Error' }), '\n\n_Error: HTTP 500: Internal Server Error_'],
    ['a network failure', new TypeError('Failed to fetch'), '\n\n_Error: Failed to fetch_'],
    ['a failure that is not an error object', 'boom', '\n\n_Error: An unexpected error occurred. Please try again._'],
  ])('ends the reply with an italic error line on %s', async (_name, answer, line) => {
    stubFetch(answer);
    await sendPrompt(TARGET, 'hi');
    expect(texts()).toEqual([line]);
    expect(session().isStreaming).toBe(false);
  });

  it('stops on request: what arrived stays and no error line is added', async () => {
    const body = controlledBody();
    stubFetch(new Response(body.stream));
    const sent = sendPrompt(TARGET, 'hi');
    body.push('{"type":"text_delta","delta":"Part of"}\n');
    await eventually(() => expect(lastMessage().content).toBe('Part of'));
    stopStreaming();
    expect(session().isStreaming).toBe(false);
    await sent;
    expect(texts()).toEqual(['Part of']);
  });
});
