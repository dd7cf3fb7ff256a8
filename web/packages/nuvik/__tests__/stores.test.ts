import { act } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { parseChatList, parseChatMessages } from '../api/memory';
import { useNuvikChatsStore } from '../state/chatsStore';
import { normalizeChatTitle } from '../state/chatTitle';
import { useNuvikSessionStore } from '../state/sessionStore';
import { useNuvikSettingsStore } from '../state/settingsStore';
import type { ChatMessage } from '../types';
import { lastMessage, resetNuvik, session } from './helpers';

const user: ChatMessage = { id: 'user-1', role: 'user', blocks: [], content: 'hi', createdAt: '' };
const tool = (id: string) => ({ id, type: 'tool_call' as const, name: 'menu.x', mode: 'agent', input: {}, status: 'pending' as const, requiresApproval: true, preview: 'p' });

beforeEach(resetNuvik);

describe('the session store', () => {
  it('appends deltas to the first text block of the last reply, creating it, and ignores them after a user message', () => {
    act(() => {
      session().addMessage(user);
      session().appendToLastAssistantMessage('lost');
    });
    expect(session().messages).toEqual([user]);
    act(() => {
      session().startAssistantMessage();
      session().appendBlockToLastAssistant({ id: 'th', type: 'thinking', content: 'hmm' });
      session().appendToLastAssistantMessage('Hel');
      session().appendToLastAssistantMessage('lo');
    });
    expect(session().isStreaming).toBe(true);
    const reply = lastMessage();
    expect(reply.blocks).toEqual([{ id: 'th', type: 'thinking', content: 'hmm' }, { id: `${reply.id}-text-0`, type: 'text', content: 'Hello' }]);
    expect(reply.content).toBe('Hello');
  });

  it('joins the non-empty contents of text blocks by a line break and opens a reply for a block after a user message', () => {
    act(() => {
      session().addMessage(user);
      session().appendBlockToLastAssistant({ id: 'a', type: 'text', content: '' });
      session().appendBlockToLastAssistant({ id: 'b', type: 'text', content: 'One' });
      session().appendBlockToLastAssistant(tool('c'));
      session().appendBlockToLastAssistant({ id: 'd', type: 'text', content: 'Two' });
    });
    expect(session().messages).toHaveLength(2);
    expect(lastMessage()).toMatchObject({ role: 'assistant', content: 'One\nTwo' });
    expect(lastMessage().blocks.map((b) => b.id)).toEqual(['a', 'b', 'c', 'd']);
  });

  it('sets a tool status in every reply and replaces the given members', () => {
    act(() => {
      session().appendBlockToLastAssistant(tool('c'));
      session().addMessage(user);
      session().appendBlockToLastAssistant(tool('c'));
      session().setToolStatus('c', 'error', { error: 'No', preview: undefined });
    });
    const calls = session().messages.flatMap((m) => m.blocks);
    expect(calls).toHaveLength(2);
    for (const block of calls) expect(block).toMatchObject({ status: 'error', error: 'No', preview: undefined });
  });

  it('updates a block only in the last message when it is a reply', () => {
    act(() => {
      session().appendBlockToLastAssistant({ id: 'th', type: 'thinking', content: '' });
      session().updateBlockOnLastAssistant('th', { durationMs: 5 });
    });
    expect(lastMessage().blocks[0]).toEqual({ id: 'th', type: 'thinking', content: '', durationMs: 5 });
    act(() => {
      session().addMessage(user);
      session().updateBlockOnLastAssistant('th', { durationMs: 9 });
    });
    expect(session().messages[0]!.blocks[0]).toMatchObject({ durationMs: 5 });
  });

  it('resets the conversation but keeps the panel open, and stores only the open state', () => {
    act(() => {
      session().open();
      session().setSessionId('chat-1');
      session().startAssistantMessage();
      session().reset();
    });
    expect(session()).toMatchObject({ isOpen: true, sessionId: null, messages: [], isStreaming: false });
    expect(JSON.parse(localStorage.getItem('nuvik-session')!)).toEqual({ state: { isOpen: true }, version: 0 });
  });

  it('restores only a boolean open state', async () => {
    localStorage.setItem('nuvik-session', JSON.stringify({ state: { isOpen: true, messages: [user], sessionId: 'x' }, version: 0 }));
    await useNuvikSessionStore.persist.rehydrate();
    expect(session()).toMatchObject({ isOpen: true, messages: [], sessionId: null });
    localStorage.setItem('nuvik-session', JSON.stringify({ state: { isOpen: 'yes' }, version: 0 }));
    act(() => session().close());
    await useNuvikSessionStore.persist.rehydrate();
    expect(session().isOpen).toBe(false);
  });
});

describe('the settings and chats stores', () => {
  it.each([[100, 320], [320, 320], [555, 555], [800, 800], [5000, 800], [Number.NaN, 380]])('stores the width %d as %d', (width, stored) => {
    act(() => useNuvikSettingsStore.getState().setPanelWidth(width));
    expect(useNuvikSettingsStore.getState().panelWidth).toBe(stored);
  });

  it('persists every setting and restores only well-formed ones', async () => {
    act(() => useNuvikSettingsStore.getState().setMode('analyst'));
    expect(JSON.parse(localStorage.getItem('nuvik-settings')!).state).toEqual({
      mode: 'analyst', voiceEnabled: true, autoApproveReadOnly: true, showThinking: true, panelWidth: 380,
    });
    localStorage.setItem('nuvik-settings', JSON.stringify({ state: { mode: 'boss', showThinking: false, panelWidth: 2000, voiceEnabled: 'no' }, version: 0 }));
    await useNuvikSettingsStore.persist.rehydrate();
    expect(useNuvikSettingsStore.getState()).toMatchObject({ mode: 'analyst', showThinking: false, panelWidth: 800, voiceEnabled: true });
  });

  it('keeps the first 20 recent chats with normalised titles and removes one by id', () => {
    const chats = Array.from({ length: 25 }, (_, i) => ({ id: `c${i}`, title: i === 0 ? '  Untitled chat ' : ` Chat\n ${i} `, updatedAt: 'x' }));
    act(() => useNuvikChatsStore.getState().setRecent(chats));
    const recent = useNuvikChatsStore.getState().recent;
    expect(recent).toHaveLength(20);
    expect(recent.slice(0, 2).map((c) => c.title)).toEqual(['New chat', 'Chat 1']);
    act(() => useNuvikChatsStore.getState().removeRecent('c1'));
    expect(useNuvikChatsStore.getState().recent.map((c) => c.id).slice(0, 2)).toEqual(['c0', 'c2']);
  });
});

describe('chat titles and memory replies', () => {
  it.each([
    ['  Untitled chat  ', 'New chat'],
    ['', 'New chat'],
    [null, 'New chat'],
    ['Auto-generated session', 'New chat'],
    ['Weekend \n\t sales', 'Weekend sales'],
    ['a'.repeat(80), 'a'.repeat(80)],
    ['a'.repeat(81), `${'a'.repeat(80)}...`],
    ['😀'.repeat(81), `${'😀'.repeat(80)}...`],
  ])('normalises %j to %j', (title, expected) => {
    expect(normalizeChatTitle(title)).toBe(expected);
  });

  it('reads chats, else sessions, dropping entries without an id', () => {
    const list = parseChatList({
      chats: [],
      sessions: [
        { session_id: 's1', title: ' Untitled chat ', updated_at: '2026-01-02', pinned: true },
        { id: 7, title: 'Seven', updatedAt: '2026-01-03', summary: 'sum', archived: false },
        { title: 'no id' },
        'junk',
      ],
    }, () => 'now');
    expect(list).toEqual([
      { id: 's1', title: 'New chat', updatedAt: '2026-01-02', pinned: true },
      { id: '7', title: 'Seven', updatedAt: '2026-01-03', summary: 'sum', archived: false },
    ]);
    expect(parseChatList({ chats: [{ id: 'a', title: 'A' }], sessions: [{ id: 'b' }] }, () => 'now')).toEqual([{ id: 'a', title: 'A', updatedAt: 'now' }]);
    expect(parseChatList([{ id: 'a' }])).toEqual([]);
  });

  it('skips a malformed saved chat and keeps the rest', () => {
    const good = { id: 'g', title: 'Good', updatedAt: '2026-01-04', summary: 'fine' };
    const malformed = [
      { id: 'a', title: 'A', summary: { text: 'not text' } },
      { id: 'b', title: 'B', pinned: 'yes' },
      { id: 'c', title: 'C', archived: 1 },
      { id: 'd', title: ['D'] },
      { id: 'e', title: 'E', updated_at: 20260104 },
    ];
    expect(parseChatList({ chats: [...malformed, good] }, () => 'now')).toEqual([good]);
    expect(parseChatList({ chats: [{ id: 'n', title: null, summary: null }] }, () => 'now')).toEqual([{ id: 'n', title: 'New chat', updatedAt: 'now' }]);
  });

  it('reads the stored recent chats the same way, skipping what is malformed', async () => {
    const good = { id: 'g', title: 'Good', updatedAt: '2026-01-04' };
    localStorage.setItem('nuvik-chats', JSON.stringify({
      state: { recent: [{ id: 'a', title: 'A', updatedAt: '2026-01-03', summary: 42 }, { id: 'b', title: 'B' }, 'junk', good] },
      version: 0,
    }));
    await useNuvikChatsStore.persist.rehydrate();
    expect(useNuvikChatsStore.getState().recent).toEqual([good]);
  });

  it('numbers the kept messages of a chat and reads unknown roles as the user', () => {
    expect(parseChatMessages({
      context: {
        messages: [
          { role: 'user', content: 'Q', created_at: 't1' },
          { role: 'assistant', content: '', created_at: 't2' },
          { role: 'tool', content: 'T', created_at: 't3' },
          { role: 'system', content: 'S', created_at: 't4' },
        ],
      },
    })).toEqual([
      { id: 'hist-0', role: 'user', blocks: [{ id: 'hist-0-text', type: 'text', content: 'Q' }], content: 'Q', createdAt: 't1' },
      { id: 'hist-1', role: 'user', blocks: [{ id: 'hist-1-text', type: 'text', content: 'T' }], content: 'T', createdAt: 't3' },
      { id: 'hist-2', role: 'system', blocks: [{ id: 'hist-2-text', type: 'text', content: 'S' }], content: 'S', createdAt: 't4' },
    ]);
    expect(parseChatMessages({ messages: [] })).toEqual([]);
  });
});
