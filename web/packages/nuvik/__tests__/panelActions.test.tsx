import { QueryClient } from '@tanstack/react-query';
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { configureNuvik, nuvikHost } from '../host';
import { followOperator } from '../state/operatorEnd';
import { beginStream } from '../stream/activeStream';
import { decideToolCall, sessionsQueryKey, useNuvikPanelActions, useNuvikSessions } from '../state/panelActions';
import { useNuvikChatsStore } from '../state/chatsStore';
import { useNuvikSessionStore } from '../state/sessionStore';
import { useNuvikViewStore } from '../state/settingsStore';
import type { ChatMessage, ChatSummary, ToolCallBlock } from '../types';
import { json, resetNuvik, session, stubFetch } from './helpers';

const BASE = 'http://127.0.0.1:9/';
const call: ToolCallBlock = { id: 'c1', type: 'tool_call', name: 'menu.update_price', mode: 'agent', input: { price: 4.5 }, status: 'pending', requiresApproval: true, preview: 'before' };
const withCall = (block: ToolCallBlock = call): ChatMessage[] => [
  { id: 'user-1', role: 'user', blocks: [], content: 'set it', createdAt: '' },
  { id: 'assistant-1', role: 'assistant', blocks: [block], content: '', createdAt: '' },
];
const chat = (id: string): ChatSummary => ({ id, title: id, updatedAt: '2026-01-01' });
const block = () => session().messages.flatMap((m) => m.blocks).find((b) => b.id === 'c1') as ToolCallBlock;
const lines = () => session().messages.flatMap((m) => m.blocks).flatMap((b) => (b.type === 'text' ? [b.content] : []));

let client: QueryClient;
beforeEach(() => {
  resetNuvik();
  client = new QueryClient({ defaultOptions: { queries: { retry: false, networkMode: 'always' } } });
});
afterEach(() => {
  vi.unstubAllGlobals();
  client.clear();
});

describe('decideToolCall', () => {
  it('sends the decision with the call, marks it running until the answer, and adds the done line', async () => {
    act(() => useNuvikSessionStore.setState({ messages: withCall() }));
    let answer!: (response: Response) => void;
    const calls = stubFetch(() => new Promise<Response>((resolve) => { answer = resolve; }));
    const deciding = decideToolCall(BASE, 'c1', 'approve');
    expect(block().status).toBe('running');
    await waitFor(() => expect(calls).toHaveLength(1));
    expect(calls[0]!.url).toBe(`${BASE}nuvik/tools/decision`);
    expect(calls[0]!.body).toEqual({ tool_call_id: 'c1', name: 'menu.update_price', input: { price: 4.5 }, decision: 'approve', mode: 'agent' });
    answer(json({ status: 'success', message: 'Tool executed successfully.', executed: true, output: { message: ' Latte now costs 4.50 ' }, preview: 'after' }));
    await deciding;
    expect(block()).toMatchObject({ status: 'success', output: { message: ' Latte now costs 4.50 ' }, preview: 'after' });
    expect(lines()).toEqual(['Done. Latte now costs 4.50.']);
    expect(session().messages.at(-1)!.blocks.at(-1)!.id).toMatch(/^tool-followup-c1-\d+$/);
  });

  it.each([
    ['a denial', 'deny', { status: 'denied', message: 'Skipped', executed: false }, 'denied', "Okay, I didn't make any changes."],
    ['an unknown status word', 'approve', { status: 'ok', message: '' }, 'error', "I couldn't finish that. No confirmed changes were made."],
    ['a success that did not run', 'approve', { status: 'success', executed: false }, 'success', null],
    ['a success without any message', 'approve', { status: 'success', executed: true }, 'success', 'Done. the action is complete.'],
    ['a success with the generic message', 'approve', { status: 'success', executed: true, message: 'Tool executed successfully.' }, 'success', 'Done. the action is complete.'],
    ['a success with a sentence', 'approve', { status: 'success', executed: true, message: 'Price saved.' }, 'success', 'Done. Price saved.'],
    ['an approval answered as denied', 'approve', { status: 'denied' }, 'denied', "Okay, I didn't make any changes."],
    ['an approval still running', 'approve', { status: 'running' }, 'running', null],
  ] as const)('after %s', async (_name, decision, reply, status, line) => {
    act(() => useNuvikSessionStore.setState({ messages: withCall() }));
    stubFetch(json(reply));
    await decideToolCall(BASE, 'c1', decision);
    expect(block().status).toBe(status);
    expect(lines()).toEqual(line === null ? [] : [line]);
  });

  it('keeps the message of an error reply, and builds an output from the message when there is none', async () => {
    act(() => useNuvikSessionStore.setState({ messages: withCall() }));
    stubFetch(json({ status: 'error', message: '', preview: 'p2' }), json({ status: 'denied', message: 'Skipped', executed: false }));
    await decideToolCall(BASE, 'c1', 'approve');
    expect(block()).toMatchObject({ status: 'error', error: 'Tool decision failed.', preview: 'p2' });
    act(() => useNuvikSessionStore.setState({ messages: withCall() }));
    await decideToolCall(BASE, 'c1', 'deny');
    expect(block()).toMatchObject({ status: 'denied', output: { message: 'Skipped', executed: false }, preview: undefined });
  });

  it.each([
    ['an answer outside 2xx', new Response('x', { status: 502, statusText: 'Bad Gateway' }), 'HTTP 502: Bad Gateway'],
    ['a network failure', new TypeError('Failed to fetch'), 'Failed to fetch'],
    ['an answer that is not JSON', new Response('<html>', { status: 200 }), undefined],
    ['a failure that is not an error object', 'nope', 'Tool decision failed.'],
  ])('marks the call failed on %s', async (_name, answer, message) => {
    act(() => useNuvikSessionStore.setState({ messages: withCall() }));
    stubFetch(answer);
    await decideToolCall(BASE, 'c1', 'approve');
    expect(block().status).toBe('error');
    if (message) expect(block().error).toBe(message);
    expect(lines()).toEqual(["I couldn't finish that. No confirmed changes were made."]);
  });

  it('sends an empty object for a call without input, the settings mode for one without a mode, and nothing for a vanished call', async () => {
    act(() => useNuvikSessionStore.setState({ messages: withCall({ ...call, input: undefined, mode: '' }) }));
    const calls = stubFetch(json({ status: 'success', executed: false }));
    await decideToolCall(BASE, 'c1', 'approve');
    expect(calls[0]!.body).toMatchObject({ input: {}, mode: 'ask' });
    await decideToolCall(BASE, 'gone', 'approve');
    expect(calls).toHaveLength(1);
  });
});

describe('chat memory in the panel', () => {
  const actions = () => renderHook(() => useNuvikPanelActions(100, BASE, client)).result;
  const sessions = (userId = 100) => renderHook(() => useNuvikSessions(userId, BASE, client)).result;

  it('lists chats for a signed-in user, fills the recent menu, and makes no call for user 0', async () => {
    const calls = stubFetch(json({ chats: [{ id: 'a', title: ' A ' }, { id: 'b', title: '' }] }));
    const zero = sessions(0);
    expect(zero.current.sessions).toEqual([]);
    expect(calls).toHaveLength(0);
    const hook = sessions();
    await waitFor(() => expect(hook.current.sessions.map((c) => c.id)).toEqual(['a', 'b']));
    expect(calls[0]!.body).toEqual({ user_id: 100, limit: 20, offset: 0 });
    expect(useNuvikChatsStore.getState().recent.map((c) => c.title)).toEqual(['A', 'New chat']);
  });

  it('keeps the recent chats when the list comes back empty, and fails on a refusal', async () => {
    act(() => useNuvikChatsStore.getState().setRecent([chat('old')]));
    stubFetch(json({ chats: [] }));
    const hook = sessions();
    await waitFor(() => expect(client.getQueryState(sessionsQueryKey(100))?.status).toBe('success'));
    expect(hook.current.sessions).toEqual([]);
    expect(useNuvikChatsStore.getState().recent.map((c) => c.id)).toEqual(['old']);
    stubFetch(new Response('', { status: 500, statusText: 'Server Error' }));
    await act(() => client.refetchQueries({ queryKey: sessionsQueryKey(100) }));
    expect(client.getQueryState(sessionsQueryKey(100))?.error).toEqual(new Error('Failed to fetch sessions: Server Error'));
  });

  it('opens a chat into the conversation, and an empty one when loading fails', async () => {
    const calls = stubFetch(json({ context: { messages: [{ role: 'user', content: 'Q', created_at: 't' }] } }), json({}, 404, 'Not Found'));
    act(() => useNuvikViewStore.getState().setView('history'));
    const hook = actions();
    await act(() => hook.current.selectChat('chat/1'));
    expect(calls.at(-1)!.url).toBe(`${BASE}memory/chats/chat%2F1/messages`);
    expect(calls.at(-1)!.body).toEqual({ session_id: 'chat/1', user_id: 100 });
    expect(session()).toMatchObject({ sessionId: 'chat/1', messages: [{ id: 'hist-0', content: 'Q' }] });
    expect(useNuvikViewStore.getState().view).toBe('chat');
    await act(() => hook.current.selectChat('chat-2'));
    expect(session()).toMatchObject({ sessionId: 'chat-2', messages: [] });
  });

  it.each([
    ['a 2xx answer', json({ ok: true }), true],
    ['a 404 (already gone)', json({}, 404, 'Not Found'), true],
    ['a refusal', json({}, 500, 'Server Error'), false],
    ['no answer at all', new TypeError('Failed to fetch'), false],
  ])('deleting a chat after %s', async (_name, answer, gone) => {
    act(() => {
      useNuvikSessionStore.setState({ sessionId: 'b', messages: withCall() });
      useNuvikChatsStore.getState().setRecent([chat('a'), chat('b')]);
    });
    client.setQueryData(sessionsQueryKey(100), [chat('a'), chat('b')]);
    const calls = stubFetch(answer, json({ chats: [chat('a')] }));
    const hook = actions();
    await act(() => hook.current.deleteChat('b'));
    expect(calls[0]!.init.method).toBe('DELETE');
    expect(calls[0]!.url).toBe(`${BASE}memory/chats/b`);
    expect(calls[0]!.init.body).toBeUndefined();
    const ids = gone ? ['a'] : ['a', 'b'];
    await waitFor(() => expect(client.getQueryData<ChatSummary[]>(sessionsQueryKey(100))!.map((c) => c.id)).toEqual(ids));
    expect(useNuvikChatsStore.getState().recent.map((c) => c.id)).toEqual(ids);
    expect(session().sessionId).toBe(gone ? null : 'b');
    expect(session().messages).toHaveLength(gone ? 0 : 2);
  });

  it('restores the recent menu after a failed delete even when the list query had no answer yet', async () => {
    act(() => useNuvikChatsStore.getState().setRecent([chat('a'), chat('b')]));
    stubFetch(new TypeError('Failed to fetch'));
    const hook = actions();
    await act(() => hook.current.deleteChat('b'));
    expect(useNuvikChatsStore.getState().recent.map((c) => c.id)).toEqual(['a', 'b']);
  });
});

describe('what the app around the assistant is told and tells', () => {
  const original = nuvikHost();
  afterEach(() => configureNuvik(original));

  it('closes the conversation on screen when the operator session ends, a reply still arriving included', () => {
    let ended = () => {};
    configureNuvik({ ...original, onOperatorEnd: (listener) => ((ended = listener), () => {}) });
    followOperator();
    const streaming = beginStream();
    act(() => {
      useNuvikSessionStore.setState({ messages: withCall(), sessionId: 'manager-chat', isStreaming: true, isOpen: true });
      useNuvikViewStore.getState().setView('history');
    });
    act(() => ended());
    expect(streaming.signal.aborted).toBe(true);
    expect([session().messages, session().sessionId, session().isStreaming, useNuvikViewStore.getState().view]).toEqual([[], null, false, 'chat']);
  });

  it('tells the app after an approved action ran, and only then', async () => {
    const changed = vi.fn();
    configureNuvik({ ...original, backOfficeChanged: changed });
    const actions = renderHook(() => useNuvikPanelActions(100, BASE, client)).result;
    for (const [reply, times] of [[{ status: 'success', executed: false }, 0], [{ status: 'success', executed: true }, 1]] as const) {
      act(() => useNuvikSessionStore.setState({ messages: withCall() }));
      stubFetch(json(reply));
      await act(() => actions.current.decideToolCall('c1', 'approve'));
      expect(changed).toHaveBeenCalledTimes(times);
    }
    expect(changed).toHaveBeenCalledWith(client);
  });
});
