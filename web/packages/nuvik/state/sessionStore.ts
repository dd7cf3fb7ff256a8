import { createPersistedStore } from './persistedStore';
import { isRecord } from '../lib/records';
import type { ChatMessage, MessageBlock, ToolCallBlock, ToolCallStatus } from '../types';

type ToolCallMembers = Partial<Pick<ToolCallBlock, 'output' | 'summary' | 'error' | 'preview'>>;

export interface NuvikSessionState {
  isOpen: boolean;
  sessionId: string | null;
  messages: ChatMessage[];
  isStreaming: boolean;
  open: () => void;
  close: () => void;
  toggle: () => void;
  setSessionId: (id: string | null) => void;
  setMessages: (messages: ChatMessage[]) => void;
  addMessage: (message: ChatMessage) => void;
  appendToLastAssistantMessage: (delta: string) => void;
  startAssistantMessage: () => void;
  appendBlockToLastAssistant: (block: MessageBlock) => void;
  updateBlockOnLastAssistant: (blockId: string, change: Record<string, unknown>) => void;
  setStreaming: (streaming: boolean) => void;
  setToolStatus: (blockId: string, status: ToolCallStatus, members?: ToolCallMembers) => void;
  reset: () => void;
}

export function emptyAssistantMessage(now = Date.now()): ChatMessage {
  return { id: `assistant-${now}`, role: 'assistant', blocks: [], content: '', createdAt: new Date(now).toISOString() };
}

export function lastAssistant(messages: ChatMessage[]): ChatMessage | null {
  const last = messages[messages.length - 1];
  return last?.role === 'assistant' ? last : null;
}

function replaceLast(messages: ChatMessage[], message: ChatMessage): ChatMessage[] {
  return [...messages.slice(0, -1), message];
}

function withDelta(message: ChatMessage, delta: string): ChatMessage {
  const index = message.blocks.findIndex((block) => block.type === 'text');
  const blocks = index < 0
    ? [...message.blocks, { id: `${message.id}-text-0`, type: 'text' as const, content: delta }]
    : message.blocks.map((block, i) => (i === index && block.type === 'text' ? { ...block, content: block.content + delta } : block));
  return { ...message, blocks, content: message.content + delta };
}

function withBlock(message: ChatMessage, block: MessageBlock): ChatMessage {
  const content = block.type === 'text' ? [message.content, block.content].filter((part) => part !== '').join('\n') : message.content;
  return { ...message, blocks: [...message.blocks, block], content };
}

/** The conversation beside the screens; only the open state outlives a reload. */
export const useNuvikSessionStore = createPersistedStore<NuvikSessionState, { isOpen: boolean }>(
  (set) => ({
    isOpen: false,
    sessionId: null,
    messages: [],
    isStreaming: false,
    open: () => set({ isOpen: true }),
    close: () => set({ isOpen: false }),
    toggle: () => set((s) => ({ isOpen: !s.isOpen })),
    setSessionId: (sessionId) => set({ sessionId }),
    setMessages: (messages) => set({ messages }),
    addMessage: (message) => set((s) => ({ messages: [...s.messages, message] })),
    appendToLastAssistantMessage: (delta) =>
      set((s) => {
        const last = lastAssistant(s.messages);
        return last ? { messages: replaceLast(s.messages, withDelta(last, delta)) } : {};
      }),
    startAssistantMessage: () => set((s) => ({ isStreaming: true, messages: [...s.messages, emptyAssistantMessage()] })),
    appendBlockToLastAssistant: (block) =>
      set((s) => {
        const last = lastAssistant(s.messages);
        return last
          ? { messages: replaceLast(s.messages, withBlock(last, block)) }
          : { messages: [...s.messages, withBlock(emptyAssistantMessage(), block)] };
      }),
    updateBlockOnLastAssistant: (blockId, change) =>
      set((s) => {
        const last = lastAssistant(s.messages);
        if (!last) return {};
        const blocks = last.blocks.map((block) => (block.id === blockId ? ({ ...block, ...change } as MessageBlock) : block));
        return { messages: replaceLast(s.messages, { ...last, blocks }) };
      }),
    setStreaming: (isStreaming) => set({ isStreaming }),
    setToolStatus: (blockId, status, members = {}) =>
      set((s) => ({
        messages: s.messages.map((message) =>
          message.role !== 'assistant' || !message.blocks.some((b) => b.type === 'tool_call' && b.id === blockId)
            ? message
            : {
                ...message,
                blocks: message.blocks.map((block) =>
                  block.type === 'tool_call' && block.id === blockId ? { ...block, ...members, status } : block),
              }),
      })),
    reset: () => set({ messages: [], sessionId: null, isStreaming: false }),
  }),
  {
    name: 'nuvik-session',
    partialize: (s) => ({ isOpen: s.isOpen }),
    merge: (stored, current) => (isRecord(stored) && typeof stored.isOpen === 'boolean' ? { ...current, isOpen: stored.isOpen } : current),
  },
);
