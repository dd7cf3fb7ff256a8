import { QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NuvikPanel } from '../panel/NuvikPanel';
import { NuvikToggleButton } from '../panel/NuvikToggleButton';
import { toolTopic } from '../panel/toolTopic';
import type { PageContext } from '../pageContext/types';
import { useNuvikChatsStore } from '../state/chatsStore';
import { useNuvikSessionStore } from '../state/sessionStore';
import { useNuvikSettingsStore, useNuvikViewStore } from '../state/settingsStore';
import type { ChatMessage, MessageBlock } from '../types';
import { controlledBody, json, resetNuvik, session, stubFetch } from './helpers';
// The reply renderer loads lazily, with the first reply. Loaded here, its import (markdown and
// its plug-ins, transformed on first use) falls in the file's collection, which has no time-out,
// instead of inside a test's wait, which on a loaded machine it can outlast.
import '../panel/markdown/Markdown';

const CONTEXT: PageContext = { app: 'pos', appName: 'POS', route: '/', page: 'Terminal', module: 'terminal', hints: ['current shift, open orders, tables, receipts, stock, and customers'] };

function Where() {
  return <output data-testid="where">{useLocation().pathname}</output>;
}

function renderPanel(userId = 0) {
  const client = new QueryClient({ defaultOptions: { queries: { retry: false, networkMode: 'always' } } });
  return render(
    <QueryClientProvider client={client}>
      <MemoryRouter initialEntries={['/']}>
        <NuvikToggleButton />
        <button type="button">Elsewhere</button>
        <NuvikPanel variant="inline" appId="pos" userId={userId} apiBaseUrl="http://127.0.0.1:9" systemContext="" pageContext={CONTEXT} />
        <Where />
      </MemoryRouter>
    </QueryClientProvider>,
  );
}

const reply = (blocks: MessageBlock[]): ChatMessage => ({ id: 'assistant-1', role: 'assistant', blocks, content: '', createdAt: '' });
const ask: ChatMessage = { id: 'user-1', role: 'user', blocks: [], content: 'How are sales?', createdAt: '' };
const setConversation = (messages: ChatMessage[], isStreaming = false) => act(() => useNuvikSessionStore.setState({ messages, isStreaming }));
const panel = () => screen.getByRole('region', { name: 'Nuvik AI assistant' });
const composer = () => screen.getByRole('textbox', { name: 'Message Nuvik' });

beforeEach(() => {
  resetNuvik();
  act(() => useNuvikSessionStore.getState().open());
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('the toggle button', () => {
  it('opens and closes the panel', () => {
    renderPanel();
    const toggle = screen.getByRole('button', { name: 'Open Nuvik AI' });
    fireEvent.click(toggle);
    expect(session().isOpen).toBe(false);
    expect(toggle).not.toHaveClass('open');
    fireEvent.click(toggle);
    expect(session().isOpen).toBe(true);
    expect(toggle).toHaveClass('open');
  });
});

describe('the welcome', () => {
  it('offers the primary action and suggestions, and a click sends in the suggestion mode, which stays', async () => {
    const calls = stubFetch(json({}));
    renderPanel();
    expect(within(panel()).getByRole('heading', { name: 'Ask Nuvik' })).toBeInTheDocument();
    const grid = within(panel()).getAllByRole('button').filter((b) => b.classList.contains('nuvik-suggestion')).map((b) => b.textContent);
    expect(grid).toEqual(['Check current shift, open orders,...', 'What needs attention right now?', "Show today's sales and open orders", 'Which products are low on stock?']);
    expect(composer()).toHaveAttribute('placeholder', 'Ask Nuvik about Terminal...');
    expect(composer()).toHaveFocus();
    fireEvent.click(screen.getByRole('button', { name: "Show today's sales and open orders" }));
    await waitFor(() => expect(calls).toHaveLength(1));
    expect(calls[0]!.body).toMatchObject({ prompt: "Show today's sales and open orders", mode: 'analyst' });
    expect(useNuvikSettingsStore.getState().mode).toBe('analyst');
  });
});

describe('the composer', () => {
  it('shows the guessed mode, sends on Enter in it, and keeps Shift+Enter as a line break', async () => {
    const calls = stubFetch(json({}));
    renderPanel();
    fireEvent.change(composer(), { target: { value: 'how much did we sell this week' } });
    expect(within(panel()).getByText('Mode').parentElement).toHaveTextContent('Mode Analyst');
    fireEvent.keyDown(composer(), { key: 'Enter', shiftKey: true });
    expect(calls).toHaveLength(0);
    fireEvent.keyDown(composer(), { key: 'Enter' });
    await waitFor(() => expect(calls).toHaveLength(1));
    expect(calls[0]!.body).toMatchObject({ prompt: 'how much did we sell this week', mode: 'analyst' });
    expect(composer()).toHaveValue('');
    expect(within(panel()).queryByText('Mode')).toBeNull();
  });

  it('disables sending while blank, and swaps send for stop while a reply streams', async () => {
    const body = controlledBody();
    stubFetch(new Response(body.stream));
    renderPanel();
    expect(screen.getByRole('button', { name: 'Send message' })).toBeDisabled();
    fireEvent.change(composer(), { target: { value: 'hello' } });
    fireEvent.click(screen.getByRole('button', { name: 'Send message' }));
    const stop = await screen.findByRole('button', { name: 'Stop generating' });
    body.push('{"type":"text_delta","delta":"Hi there"}\n');
    await within(panel()).findByText('Hi there');
    expect(screen.queryByRole('button', { name: 'Copy message' })).toBeNull();
    expect(panel().querySelector('.nuvik-action-bar')).toBeNull();
    expect(panel().querySelector('.nuvik-caret')).not.toBeNull();
    fireEvent.click(stop);
    expect(session().isStreaming).toBe(false);
    expect(await screen.findByRole('button', { name: 'Send message' })).toBeInTheDocument();
    expect(within(panel()).getByText('Hi there')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Copy message' })).toBeInTheDocument();
    expect(panel().querySelector('.nuvik-followups')).not.toBeNull();
  });

  it('offers a disabled crossed microphone without speech recognition, and dictation when there is one', () => {
    const { unmount } = renderPanel();
    expect(screen.getByRole('button', { name: 'Speech unavailable' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Speech unavailable' })).toHaveAttribute('data-tip', 'Speech recognition unavailable');
    unmount();
    const instances: { onresult: ((e: unknown) => void) | null; onend: (() => void) | null; lang: string; continuous: boolean; interimResults: boolean }[] = [];
    vi.stubGlobal('SpeechRecognition', class {
      lang = ''; continuous = false; interimResults = false;
      onresult: ((e: unknown) => void) | null = null; onerror = null; onend: (() => void) | null = null;
      constructor() { instances.push(this); }
      start() {}
      stop() { this.onend?.(); }
    });
    renderPanel();
    fireEvent.change(composer(), { target: { value: 'Show' } });
    fireEvent.click(screen.getByRole('button', { name: 'Start dictation' }));
    const recognition = instances[0]!;
    expect([recognition.lang, recognition.continuous, recognition.interimResults]).toEqual(['en-US', true, true]);
    const result = (transcript: string, isFinal: boolean) => ({ isFinal, 0: { transcript } });
    act(() => recognition.onresult!({ resultIndex: 0, results: [result('the sales', false)] }));
    act(() => recognition.onresult!({ resultIndex: 0, results: [result('the sales', true)] }));
    act(() => recognition.onresult!({ resultIndex: 0, results: [result('the sales', true), result('today', true)] }));
    expect(composer()).toHaveValue('Show the sales today');
    expect(screen.getByRole('button', { name: 'Stop dictation' })).toHaveAttribute('data-tip', 'Stop dictating');
    fireEvent.click(screen.getByRole('button', { name: 'Stop dictation' }));
    expect(screen.getByRole('button', { name: 'Start dictation' })).toBeInTheDocument();
  });

  it('opens the mode menu above the chip, sets the chosen mode, and closes on Escape without closing the panel', () => {
    renderPanel();
    fireEvent.click(screen.getByRole('button', { name: /^Ask/ }));
    const menu = screen.getByRole('menu', { name: 'Mode' });
    expect(within(menu).getAllByRole('menuitemradio').map((item) => item.textContent)).toEqual([
      'AskQuick answers from live data. Read-only.', 'AgentPlans actions across apps. Changes need approval.',
      'AnalystReports, tables, and KPI breakdowns. Read-only.', 'SupportProduct navigation and troubleshooting. No tools.',
    ]);
    fireEvent.click(within(menu).getByRole('menuitemradio', { name: /Support/ }));
    expect(useNuvikSettingsStore.getState().mode).toBe('support');
    expect(screen.queryByRole('menu', { name: 'Mode' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: /^Support/ }));
    fireEvent.keyDown(screen.getByRole('menu', { name: 'Mode' }), { key: 'Escape' });
    expect(screen.queryByRole('menu', { name: 'Mode' })).toBeNull();
    expect(session().isOpen).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: /^Support/ }));
    fireEvent.mouseDown(document.body);
    expect(screen.queryByRole('menu', { name: 'Mode' })).toBeNull();
  });
});

describe('replies', () => {
  it('renders markdown, passes links through the filter and shows HTML as text', async () => {
    setConversation([ask, reply([{ id: 't', type: 'text', content:
      '# Title\n\n[bad](javascript:alert(1)) [rel](orders) [in](/orders) [out](https://example.test/x)\n\n<b>bold?</b>\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n- [x] done\n\n`code`' }])]);
    renderPanel();
    const md = await waitFor(() => {
      const element = panel().querySelector('.nuvik-md h1.nuvik-h');
      if (!element) throw new Error('not rendered yet');
      return element.closest('.nuvik-md')!;
    });
    expect(within(md as HTMLElement).queryByRole('link', { name: 'bad' })).toBeNull();
    expect(within(md as HTMLElement).queryByRole('link', { name: 'rel' })).toBeNull();
    expect(md).toHaveTextContent('bad rel in out');
    expect(md.querySelector('b')).toBeNull();
    expect(md).toHaveTextContent('<b>bold?</b>');
    const out = within(md as HTMLElement).getByRole('link', { name: 'out' });
    expect(out).toHaveAttribute('target', '_blank');
    expect(out).toHaveAttribute('rel', 'noopener noreferrer');
    expect(md.querySelector('.nuvik-table-wrap > table.nuvik-table')).not.toBeNull();
    expect(md.querySelector('input[type="checkbox"]')).not.toBeNull();
    expect(md.querySelector('code.nuvik-inline-code')).toHaveTextContent('code');
    const inside = within(md as HTMLElement).getByRole('link', { name: 'in' });
    expect(inside).not.toHaveAttribute('target');
    fireEvent.click(inside);
    expect(screen.getByTestId('where')).toHaveTextContent('/orders');
  });

  it('hides thinking while Show thinking is off, and shows its duration when opened', async () => {
    setConversation([ask, reply([{ id: 'th', type: 'thinking', content: 'Reading orders', durationMs: 1234 }, { id: 't', type: 'text', content: 'Answer' }])]);
    renderPanel();
    const head = within(panel()).getByRole('button', { name: /Thought process/ });
    expect(head).toHaveTextContent('1.2s');
    expect(within(panel()).queryByText('Reading orders')).toBeNull();
    fireEvent.click(head);
    expect(within(panel()).getByText('Reading orders')).toBeInTheDocument();
    act(() => useNuvikSettingsStore.getState().setShowThinking(false));
    expect(within(panel()).queryByRole('button', { name: /Thought process/ })).toBeNull();
    act(() => useNuvikSettingsStore.getState().setShowThinking(true));
    expect(within(panel()).getByRole('button', { name: /Thought process/ })).toBeInTheDocument();
  });

  it('opens a pending tool card with Allow and Skip, and shows Checking with the ring until the decision answers', async () => {
    let answer!: (response: Response) => void;
    stubFetch(() => new Promise<Response>((resolve) => { answer = resolve; }));
    setConversation([ask, reply([{ id: 'c1', type: 'tool_call', name: 'Menu.update_price', mode: 'agent', input: { price: 4.5 }, status: 'pending', requiresApproval: true, preview: '4.10 → 4.50' }])]);
    renderPanel();
    expect(within(panel()).getByText('Needs confirmation for menu data')).toBeInTheDocument();
    expect(within(panel()).getByText('4.10 → 4.50')).toBeInTheDocument();
    expect(within(panel()).getByText(/"price": 4.5/)).toBeInTheDocument();
    expect(within(panel()).queryByRole('button', { name: 'Copy message' })).toBeNull();
    fireEvent.click(within(panel()).getByRole('button', { name: 'Allow' }));
    expect(within(panel()).getByText('Checking menu data')).toBeInTheDocument();
    expect(panel().querySelector('.nuvik-spin')).not.toBeNull();
    expect(within(panel()).queryByRole('button', { name: 'Allow' })).toBeNull();
    answer(json({ status: 'success', executed: true, message: 'Saved' }));
    expect(await within(panel()).findByText('Checked menu data')).toBeInTheDocument();
    expect(within(panel()).getByText('Done. Saved.')).toBeInTheDocument();
  });

  it('starts a card that is not pending closed, and copies a reply as text with tool names', async () => {
    const writeText = vi.fn(async () => undefined);
    vi.stubGlobal('navigator', { ...navigator, clipboard: { writeText } });
    setConversation([ask, reply([
      { id: 'th', type: 'thinking', content: 'private' },
      { id: 'c', type: 'tool_call', name: 'pos_reports.daily', mode: 'ask', input: {}, status: 'success', requiresApproval: false, summary: 'ok' },
      { id: 't', type: 'text', content: 'Sales were **fine**.' },
    ])]);
    renderPanel();
    expect(within(panel()).getByText('Checked pos reports data')).toBeInTheDocument();
    expect(within(panel()).queryByText('technical name')).toBeNull();
    const copy = within(panel()).getByRole('button', { name: 'Copy message' });
    expect(copy).toHaveAttribute('data-tip', 'Copy');
    fireEvent.click(copy);
    await waitFor(() => expect(copy).toHaveAttribute('data-tip', 'Copied'));
    expect(writeText).toHaveBeenCalledWith('[tool:pos_reports.daily]\nSales were **fine**.');
  });

  it.each([
    ['customers.search', 'customer data'],
    ['pos_reports.daily', 'pos reports data'],
    ['', 'business data'],
    ['  HR.shifts ', 'team data'],
    ['stock-levels', 'stock levels data'],
  ])('names the topic of %j "%s"', (name, topic) => {
    expect(toolTopic(name)).toBe(topic);
  });
});

describe('keyboard, resizing and the intro', () => {
  it('toggles on Ctrl+J, leaves Ctrl+K to the command palette, and closes on Escape outside inputs', () => {
    renderPanel();
    act(() => useNuvikViewStore.getState().setView('settings'));
    fireEvent.keyDown(window, { key: 'J', ctrlKey: true });
    expect(session().isOpen).toBe(false);
    const k = new KeyboardEvent('keydown', { key: 'k', metaKey: true, cancelable: true });
    act(() => void window.dispatchEvent(k));
    expect([k.defaultPrevented, session().isOpen, useNuvikViewStore.getState().view]).toEqual([false, false, 'settings']);
    const j = new KeyboardEvent('keydown', { key: 'j', metaKey: true, cancelable: true });
    act(() => void window.dispatchEvent(j));
    expect([j.defaultPrevented, session().isOpen]).toEqual([true, true]);
    act(() => useNuvikViewStore.getState().setView('chat'));
    fireEvent.keyDown(composer(), { key: 'Escape' });
    expect(session().isOpen).toBe(true);
    screen.getByRole('button', { name: 'Elsewhere' }).focus();
    fireEvent.keyDown(screen.getByRole('button', { name: 'Elsewhere' }), { key: 'Escape' });
    expect(session().isOpen).toBe(false);
  });

  it('leaves the keyboard with an open dialog when asked to focus the composer', () => {
    render(<div role="dialog" aria-label="Command palette"><input aria-label="Search commands" /></div>);
    renderPanel();
    const search = screen.getByRole('textbox', { name: 'Search commands' });
    search.focus();
    act(() => void window.dispatchEvent(new Event('nuvik:focus-composer')));
    expect(search).toHaveFocus();
    screen.getByRole('button', { name: 'Elsewhere' }).focus();
    act(() => void window.dispatchEvent(new Event('nuvik:focus-composer')));
    expect(composer()).toHaveFocus();
  });

  it('drags the width from the left edge within 320 to 800 px, with the column cursor while held', () => {
    renderPanel();
    const handle = screen.getByRole('separator', { name: 'Resize Nuvik panel' });
    fireEvent.mouseDown(handle, { button: 0, clientX: 600 });
    expect(document.body.style.cursor).toBe('col-resize');
    expect(document.body.style.userSelect).toBe('none');
    fireEvent.mouseMove(window, { clientX: window.innerWidth - 500 });
    expect(useNuvikSettingsStore.getState().panelWidth).toBe(500);
    fireEvent.mouseMove(window, { clientX: -2000 });
    expect(useNuvikSettingsStore.getState().panelWidth).toBe(800);
    fireEvent.mouseMove(window, { clientX: window.innerWidth });
    expect(useNuvikSettingsStore.getState().panelWidth).toBe(320);
    fireEvent.mouseUp(window);
    expect(document.body.style.cursor).toBe('');
    fireEvent.mouseMove(window, { clientX: window.innerWidth - 600 });
    expect(useNuvikSettingsStore.getState().panelWidth).toBe(320);
  });

  it('plays the intro on the first opening ever and not again', () => {
    vi.useFakeTimers();
    act(() => useNuvikSessionStore.getState().close());
    renderPanel();
    expect(panel()).not.toHaveClass('nuvik-intro');
    act(() => useNuvikSessionStore.getState().open());
    expect(panel()).toHaveClass('nuvik-intro');
    expect(localStorage.getItem('nuvik:intro-shown')).toBe('1');
    act(() => vi.advanceTimersByTime(1500));
    expect(panel()).not.toHaveClass('nuvik-intro');
    act(() => useNuvikSessionStore.getState().close());
    act(() => useNuvikSessionStore.getState().open());
    expect(panel()).not.toHaveClass('nuvik-intro');
  });
});

describe('history and settings', () => {
  const chats = [
    { id: 'a', title: 'Weekend sales', summary: 'Saturday', updated_at: '2026-01-01', pinned: false },
    { id: 'b', title: 'Stock check', summary: 'cold brew', updated_at: '2026-01-03' },
    { id: 'c', title: 'Pinned notes', summary: '', updated_at: '2025-12-01', pinned: true },
  ];

  it('lists saved chats pinned first then newest, searches titles and summaries, and opens one', async () => {
    const calls = stubFetch(json({ chats }), json({ context: { messages: [{ role: 'assistant', content: 'Brew is low', created_at: 't' }] } }));
    act(() => useNuvikViewStore.getState().setView('history'));
    renderPanel(100);
    await waitFor(() => expect(panel().querySelectorAll('.nuvik-chat-row')).toHaveLength(3));
    const titles = () => [...panel().querySelectorAll('.nuvik-chat-list .nuvik-chat-title')].map((e) => e.textContent);
    expect(titles()).toEqual(['Pinned notes', 'Stock check', 'Weekend sales']);
    vi.useFakeTimers();
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search chats' }), { target: { value: '  BREW ' } });
    expect(titles()).toHaveLength(3);
    act(() => vi.advanceTimersByTime(150));
    expect(titles()).toEqual(['Stock check']);
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search chats' }), { target: { value: 'nothing' } });
    act(() => vi.advanceTimersByTime(150));
    expect(within(panel()).getByText('No chats match your search.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Clear search' }));
    act(() => vi.advanceTimersByTime(150));
    vi.useRealTimers();
    fireEvent.click(within(panel()).getByRole('button', { name: /Stock check/ }));
    expect(await within(panel()).findByText('Brew is low')).toBeInTheDocument();
    expect(useNuvikViewStore.getState().view).toBe('chat');
    expect(calls[1]!.url).toBe('http://127.0.0.1:9/memory/chats/b/messages');
  });

  it('says when there are no saved chats', () => {
    act(() => useNuvikViewStore.getState().setView('history'));
    renderPanel();
    expect(within(panel()).getByText('No saved chats yet.')).toBeInTheDocument();
  });

  it('drops the recent menu down from History while hovered, opens a chat from it, and hides 150 ms after leaving', async () => {
    stubFetch(json({ context: { messages: [] } }));
    act(() => useNuvikChatsStore.getState().setRecent([{ id: 'r1', title: 'Recent one', updatedAt: 'x' }]));
    renderPanel();
    const history = screen.getByRole('button', { name: 'History' });
    fireEvent.mouseEnter(history.parentElement!);
    const menu = screen.getByRole('menu', { name: 'Recent chats' });
    expect(within(menu).getByText('Recent chats')).toBeInTheDocument();
    vi.useFakeTimers();
    fireEvent.mouseLeave(history.parentElement!);
    act(() => vi.advanceTimersByTime(100));
    expect(screen.getByRole('menu', { name: 'Recent chats' })).toBeInTheDocument();
    act(() => vi.advanceTimersByTime(60));
    expect(screen.queryByRole('menu', { name: 'Recent chats' })).toBeNull();
    vi.useRealTimers();
    fireEvent.mouseEnter(history.parentElement!);
    fireEvent.click(screen.getByRole('menuitem', { name: /Recent one/ }));
    expect(screen.queryByRole('menu', { name: 'Recent chats' })).toBeNull();
    expect(session().sessionId).toBe('r1');
  });

  it('binds the mode and the three behaviour switches', () => {
    act(() => useNuvikViewStore.getState().setView('settings'));
    renderPanel();
    const select = screen.getByRole('combobox', { name: 'Mode' });
    expect(within(select).getAllByRole('option').map((o) => o.textContent)[1]).toBe('Agent - Plans actions across apps. Changes need approval.');
    fireEvent.change(select, { target: { value: 'agent' } });
    expect(useNuvikSettingsStore.getState().mode).toBe('agent');
    fireEvent.click(screen.getByRole('checkbox', { name: /Show thinking/ }));
    fireEvent.click(screen.getByRole('checkbox', { name: /Auto-approve read-only tools/ }));
    fireEvent.click(screen.getByRole('checkbox', { name: /Voice input/ }));
    expect(useNuvikSettingsStore.getState()).toMatchObject({ showThinking: false, autoApproveReadOnly: false, voiceEnabled: false });
    fireEvent.click(screen.getByRole('button', { name: 'Chat' }));
    expect(screen.queryByRole('button', { name: /dictation|Speech unavailable/ })).toBeNull();
  });
});
